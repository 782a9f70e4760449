/*
 * Writes and reads the little-endian fields of resource templates. TemplateWriter appends to a
 * byte vector, while TemplateReader moves a cursor over bytes it does not own. Wider integers are
 * built from narrower ones on both sides, and fields carry no labels, so they must be read in the
 * order they were written. A failed read can leave the cursor inside a field, so a parser has to
 * give up at the first failure.
 */
#pragma once

#include "platform/base/win_types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The fields the resource layouts are made of (resource_formats.h), written by the resource
// compiler and read back by the template parsers. The reader checks every length against
// what is left, so a damaged resource reads as a failure, never past its end.

// A resource name or id inside a template (a dialog's menu, a picture control's bitmap).
struct TemplateName {
    // The numbers are part of the layout: the writer stores them as the kind byte and the reader
    // switches on the same values.
    enum class Kind : std::uint8_t { None = 0, Id = 1, Text = 2 };
    Kind kind = Kind::None;
    WORD id = 0;
    std::string text;

    // The unused member keeps its empty value, because the defaulted comparison looks at all three
    // members.
    static TemplateName Id(WORD value) { return {Kind::Id, value, {}}; }
    static TemplateName Text(std::string value) { return {Kind::Text, 0, std::move(value)}; }
    bool operator==(const TemplateName&) const = default;
};

class TemplateWriter {
public:
    void Tag(const char (&tag)[4]) { m_bytes.insert(m_bytes.end(), tag, tag + 4); }
    void U8(std::uint8_t value) { m_bytes.push_back(value); }
    // Low byte first: 0x1234 is written as 34 12.
    void U16(std::uint16_t value) {
        U8(static_cast<std::uint8_t>(value & 0xFF));
        U8(static_cast<std::uint8_t>(value >> 8));
    }
    void U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value & 0xFFFF));
        U16(static_cast<std::uint16_t>(value >> 16));
    }
    // The cast keeps the bit pattern, so -2 is stored as FE FF and the reader's I16 turns it back
    // into -2.
    void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    // Texts longer than a u16 count can hold are cut; the compiler refuses them first.
    void Text(const std::string& text) {
        const std::size_t count = text.size() < 0xFFFF ? text.size() : 0xFFFF;
        U16(static_cast<std::uint16_t>(count));
        m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + static_cast<long>(count));
    }
    void Name(const TemplateName& name) {
        U8(static_cast<std::uint8_t>(name.kind));
        if (name.kind == TemplateName::Kind::Id) {
            U16(name.id);
        } else if (name.kind == TemplateName::Kind::Text) {
            Text(name.text);
        }
    }
    // The reference is good only while the writer lives; copy the bytes to keep them longer.
    const std::vector<BYTE>& bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

// Borrows the bytes, so they must outlive the reader. The cursor m_at never passes m_size, because
// each advance follows a successful Has.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Tag(const char (&tag)[4]) {
        if (!Has(4)) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            if (m_data[m_at + static_cast<std::size_t>(i)] != static_cast<BYTE>(tag[i])) {
                return false;
            }
        }
        // Moves on only after all four bytes match, so a wrong tag consumes nothing.
        m_at += 4;
        return true;
    }
    std::optional<std::uint8_t> U8() {
        if (!Has(1)) {
            return std::nullopt;
        }
        return m_data[m_at++];
    }
    std::optional<std::uint16_t> U16() {
        auto low = U8();
        // The high byte is tried only if the low one was read, so testing high alone covers both.
        // U32 does the same with halves.
        auto high = low ? U8() : std::nullopt;
        if (!high) {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(*low | (*high << 8));
    }
    std::optional<std::uint32_t> U32() {
        auto low = U16();
        auto high = low ? U16() : std::nullopt;
        if (!high) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(*low) | (static_cast<std::uint32_t>(*high) << 16);
    }
    std::optional<std::int16_t> I16() {
        auto value = U16();
        return value ? std::optional<std::int16_t>(static_cast<std::int16_t>(*value))
                     : std::nullopt;
    }
    std::optional<std::int32_t> I32() {
        auto value = U32();
        return value ? std::optional<std::int32_t>(static_cast<std::int32_t>(*value))
                     : std::nullopt;
    }
    std::optional<std::string> Text() {
        auto count = U16();
        // The count comes from the data, so it is checked against what is left before any text is
        // copied.
        if (!count || !Has(*count)) {
            return std::nullopt;
        }
        std::string text(reinterpret_cast<const char*>(m_data + m_at), *count);
        m_at += *count;
        return text;
    }
    std::optional<TemplateName> Name() {
        auto kind = U8();
        if (!kind) {
            return std::nullopt;
        }
        switch (*kind) {
        case 0:
            return TemplateName{};
        case 1: {
            auto id = U16();
            return id ? std::optional<TemplateName>(TemplateName::Id(*id)) : std::nullopt;
        }
        case 2: {
            auto text = Text();
            return text ? std::optional<TemplateName>(TemplateName::Text(std::move(*text)))
                        : std::nullopt;
        }
        default:
            // The length of an unknown kind cannot be told, so nothing after it could be read
            // either.
            return std::nullopt;
        }
    }
    // Lets a parser refuse data that goes on after its last field.
    bool AtEnd() const { return m_at == m_size; }

private:
    // Written as a subtraction because m_at + count could wrap; m_at <= m_size keeps the
    // difference from going below zero.
    bool Has(std::size_t count) const { return count <= m_size - m_at; }

    const BYTE* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};
