#pragma once

// Writes small GIFs block by block for the reader's tests, so that each case reads as the
// blocks it holds. The LZW data of an image is carried opaquely (the reader never looks into
// it); the default one is the two-byte stream of a single pixel of colour 0.

#include <cstdint>
#include <string>
#include <vector>

class GifBuilder {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Signature and version, logical screen descriptor, and a global colour table of
    // 2^tableBits entries (none when tableBits is 0).
    explicit GifBuilder(const std::string& version = "89a", int width = 4, int height = 4,
                        int tableBits = 1) {
        Raw(Bytes(version.size() + 3));
        std::copy(version.begin(), version.end(), m_bytes.begin() + 3);
        m_bytes[0] = 'G';
        m_bytes[1] = 'I';
        m_bytes[2] = 'F';
        Word(width);
        Word(height);
        Byte(tableBits > 0 ? 0x80 | 0x70 | (tableBits - 1) : 0x70);
        Byte(0); // background colour
        Byte(0); // pixel aspect ratio
        ColourTable(tableBits);
    }

    GifBuilder& GraphicControl(int delay, int disposal, int transparentIndex = -1) {
        Byte(0x21);
        Byte(0xF9);
        Byte(4);
        Byte((disposal & 7) << 2 | (transparentIndex >= 0 ? 1 : 0));
        Word(delay);
        Byte(transparentIndex >= 0 ? transparentIndex : 0);
        Byte(0);
        return *this;
    }

    GifBuilder& Comment(const std::string& text) {
        Byte(0x21);
        Byte(0xFE);
        SubBlocks(Bytes(text.begin(), text.end()));
        return *this;
    }

    // The looping block browsers know: "NETSCAPE2.0" with a loop count.
    GifBuilder& Looping(int loops = 0) {
        Byte(0x21);
        Byte(0xFF);
        Byte(11);
        const std::string id = "NETSCAPE2.0";
        Raw(Bytes(id.begin(), id.end()));
        SubBlocks(
            {1, static_cast<std::uint8_t>(loops & 0xFF), static_cast<std::uint8_t>(loops >> 8)});
        return *this;
    }

    // Any extension: introducer, label and a chain of data sub-blocks.
    GifBuilder& Extension(std::uint8_t label, const Bytes& data) {
        Byte(0x21);
        Byte(label);
        SubBlocks(data);
        return *this;
    }

    GifBuilder& PlainText(const std::string& text) {
        Byte(0x21);
        Byte(0x01);
        Byte(12);
        Raw(Bytes{0, 0, 0, 0, 32, 0, 8, 0, 8, 8, 1, 0}); // grid, cell size, colours
        SubBlocks(Bytes(text.begin(), text.end()));
        return *this;
    }

    GifBuilder& Image(int left, int top, int width, int height, int localTableBits = 0,
                      bool interlaced = false, const Bytes& lzw = {0x44, 0x01}) {
        Byte(0x2C);
        Word(left);
        Word(top);
        Word(width);
        Word(height);
        Byte((localTableBits > 0 ? 0x80 | (localTableBits - 1) : 0) | (interlaced ? 0x40 : 0));
        ColourTable(localTableBits);
        Byte(2); // LZW minimum code size
        SubBlocks(lzw);
        return *this;
    }

    GifBuilder& Trailer() {
        Byte(0x3B);
        return *this;
    }

    GifBuilder& Raw(const Bytes& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    // Drops the last count bytes, to cut a block short.
    GifBuilder& Truncate(std::size_t count) {
        m_bytes.resize(m_bytes.size() - count);
        return *this;
    }

    // Current length: the offset the next block will start at.
    std::size_t Offset() const { return m_bytes.size(); }
    const Bytes& Build() const { return m_bytes; }

private:
    void Byte(int value) { m_bytes.push_back(static_cast<std::uint8_t>(value)); }
    void Word(int value) {
        Byte(value & 0xFF);
        Byte((value >> 8) & 0xFF);
    }
    // A ramp of grey levels, so that two tables of different size differ.
    void ColourTable(int bits) {
        if (bits <= 0) {
            return;
        }
        const int entries = 1 << bits;
        for (int i = 0; i < entries; ++i) {
            const int level = i * 255 / (entries > 1 ? entries - 1 : 1);
            Byte(level);
            Byte(level);
            Byte(level);
        }
    }
    // Splits data into sub-blocks of at most 255 bytes, then the terminator.
    void SubBlocks(const Bytes& data) {
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t count = std::min<std::size_t>(255, data.size() - at);
            Byte(static_cast<int>(count));
            m_bytes.insert(m_bytes.end(), data.begin() + at, data.begin() + at + count);
        }
        Byte(0);
    }

    Bytes m_bytes;
};
