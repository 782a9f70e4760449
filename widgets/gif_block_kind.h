#pragma once

// The kinds of block the GIF stream reader tells apart, by the bytes at the read position.
// Graphic blocks are GraphicControl, Image and PlainText; ApplicationExtension and
// CommentExtension are passed over; Other and Trailer end every walk.
enum class GifBlockKind : int {
    Other = 0,                // any other byte, or 0x21 with a label not listed here
    ApplicationExtension = 1, // 0x21 0xFF
    CommentExtension = 2,     // 0x21 0xFE
    GraphicControl = 3,       // 0x21 0xF9
    PlainText = 4,            // 0x21 0x01
    Image = 5,                // 0x2C, the image descriptor
    Trailer = 6,              // 0x3B
};
