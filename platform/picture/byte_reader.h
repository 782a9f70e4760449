#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Little-endian reads at offsets into a span; every read says whether the bytes were there,
// so a parser never reaches past its input.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t size() const { return m_bytes.size(); }
    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }
    std::optional<std::uint8_t> U8(std::size_t offset) const {
        return Has(offset, 1) ? std::optional<std::uint8_t>(m_bytes[offset]) : std::nullopt;
    }
    std::optional<std::uint16_t> U16(std::size_t offset) const {
        if (!Has(offset, 2)) {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
    }
    std::optional<std::uint32_t> U32(std::size_t offset) const {
        if (!Has(offset, 4)) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(m_bytes[offset]) |
               (static_cast<std::uint32_t>(m_bytes[offset + 1]) << 8) |
               (static_cast<std::uint32_t>(m_bytes[offset + 2]) << 16) |
               (static_cast<std::uint32_t>(m_bytes[offset + 3]) << 24);
    }
    std::optional<std::int32_t> I32(std::size_t offset) const {
        auto value = U32(offset);
        return value ? std::optional<std::int32_t>(static_cast<std::int32_t>(*value))
                     : std::nullopt;
    }
    // The bytes from offset on, count long; empty when they are not all there.
    std::span<const std::uint8_t> Sub(std::size_t offset, std::size_t count) const {
        return Has(offset, count) ? m_bytes.subspan(offset, count)
                                  : std::span<const std::uint8_t>();
    }

private:
    std::span<const std::uint8_t> m_bytes;
};
