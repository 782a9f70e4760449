#pragma once

#include "platform/base/dialog_template.h"
#include "platform/base/resource.h"
#include "platform/base/resource_formats.h"
#include "platform/picture/bmp_decoder.h"
#include "platform/picture/ico_decoder.h"

#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

// What the programs' resource tests compare against: controls written out one by one, and
// the bytes of a resource as the loaders see them.
struct ExpectedControl {
    int id;
    const char* className;
    // nullptr: the control names a picture by id (pictureId), or, with pictureId 0, has a
    // text whose wording is ours to choose.
    const char* text;
    short x, y, cx, cy;
    DWORD styleBits; // bits that must be set
    DWORD clearBits; // bits that must be clear
    DWORD exStyle;
    WORD pictureId = 0;
};

inline void ExpectControls(const DialogTemplate& dialog,
                           const std::vector<ExpectedControl>& expected) {
    ASSERT_EQ(dialog.controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DialogControlTemplate& c = dialog.controls[i];
        const ExpectedControl& e = expected[i];
        SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(e.id));
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.className, e.className);
        if (e.text != nullptr) {
            // An edit's template gives no text at all; that reads as the empty text.
            EXPECT_NE(c.text.kind, TemplateName::Kind::Id);
            EXPECT_EQ(c.text.text, e.text);
        } else if (e.pictureId != 0) {
            EXPECT_EQ(c.text, TemplateName::Id(e.pictureId));
        } else {
            EXPECT_EQ(c.text.kind, TemplateName::Kind::Text);
            EXPECT_FALSE(c.text.text.empty());
        }
        EXPECT_EQ((std::vector<short>{c.x, c.y, c.cx, c.cy}),
                  (std::vector<short>{e.x, e.y, e.cx, e.cy}));
        EXPECT_EQ(c.style & e.styleBits, e.styleBits);
        EXPECT_EQ(c.style & e.clearBits, 0u);
        EXPECT_EQ(c.exStyle, e.exStyle);
    }
}

inline std::span<const std::uint8_t> ResourceBytes(WORD id, LPCSTR type) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), type);
    if (found == nullptr) {
        return {};
    }
    return {static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, found))),
            SizeofResource(nullptr, found)};
}

// The sizes and bits per pixel of an icon or cursor resource, in directory order.
inline std::vector<std::pair<int, int>> IconImages(WORD id, LPCSTR type) {
    const IconFileResult icon = DecodeIconFile(ResourceBytes(id, type));
    std::vector<std::pair<int, int>> images;
    for (const DecodedImage& image : icon.images) {
        EXPECT_EQ(image.width, image.height);
        images.emplace_back(image.width, image.bitCount);
    }
    return images;
}
