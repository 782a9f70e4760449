/*
 * Keeps lists of equal-sized images, each with a mask, behind handles in the same table as the
 * other drawing objects. Bitmaps enter through AddImages, which slices a strip into tiles, and
 * icons through ImageList_ReplaceIcon, which crops or pads them to the list's size. ImageList_Draw
 * picks the surfaces by style and passes them to DrawMaskedImage; ImageList_GetIcon copies one
 * entry into an icon of its own. Callers hold plain indices, which removal shifts.
 */
#include "platform/gdi/image_list.h"

#include "platform/gdi/dc_registry.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/masked_draw.h"

#include <vector>

namespace {

// m_images and m_masks run in parallel: entry i of one belongs to entry i of the other, so
// whatever adds, replaces or removes must do it to both. An unmasked list still stores a mask for
// each image, which keeps the indices aligned and gives ImageList_GetIcon the mask it needs.
struct ImageListObject : GdiObject {
    ImageListObject() : GdiObject(GdiKind::ImageList) {}
    int m_cx = 0;
    int m_cy = 0;
    bool m_masked = false;
    // CLR_NONE means no background: masked images are then drawn over what is already there.
    COLORREF m_bkColour = CLR_NONE;
    std::vector<std::shared_ptr<Surface>> m_images;
    std::vector<std::shared_ptr<Surface>> m_masks; // white: transparent
};

// The kind check is what makes the static cast valid, so no other type may be created with
// GdiKind::ImageList.
std::shared_ptr<ImageListObject> FindList(HIMAGELIST list) {
    return FindObjectOf<ImageListObject>(list, GdiKind::ImageList);
}

// Copies a cx by cy piece starting at column left, without scaling. Whatever the source does not
// cover keeps fill: a 16x16 source cut to 32x32 has fill in its right and lower parts. left must
// not be negative, as only the right and bottom edges are checked.
std::shared_ptr<Surface> Cut(const Surface& source, int left, int cx, int cy, std::uint32_t fill) {
    auto image = std::make_shared<Surface>(cx, cy, fill);
    for (int y = 0; y < cy && y < source.Height(); ++y) {
        for (int x = 0; x < cx && left + x < source.Width(); ++x) {
            image->SetPixel(x, y, source.Pixel(left + x, y));
        }
    }
    return image;
}

// Appends the images of a bitmap; transparent(x, y) in bitmap coordinates says which pixels
// the mask hides.
template <class F>
int AddImages(ImageListObject& list, const BitmapObject& bitmap, F&& transparent) {
    const Surface& source = *bitmap.m_surface;
    const int first = static_cast<int>(list.m_images.size());
    // Takes whole tiles only: a bitmap 50 wide with m_cx 16 gives tiles at 0, 16 and 32, and the
    // last two columns are dropped. The loop ends because ImageList_Create refuses a width of 0 or
    // less.
    for (int left = 0; left + list.m_cx <= source.Width(); left += list.m_cx) {
        auto image = Cut(source, left, list.m_cx, list.m_cy, kMonoBlack);
        auto mask = std::make_shared<Surface>(list.m_cx, list.m_cy, kMonoBlack);
        // An unmasked list never asks transparent, so its masks stay black, which means opaque
        // everywhere.
        if (list.m_masked) {
            for (int y = 0; y < list.m_cy; ++y) {
                for (int x = 0; x < list.m_cx; ++x) {
                    if (transparent(left + x, y)) {
                        mask->SetPixel(x, y, kMonoWhite);
                        // Drawing computes (destination AND mask) XOR image, so a hidden pixel
                        // must be black as well as masked; any other colour would invert bits of
                        // the destination.
                        image->SetPixel(x, y, kMonoBlack);
                    }
                }
            }
        }
        list.m_images.push_back(std::move(image));
        list.m_masks.push_back(std::move(mask));
    }
    // The index of the first new tile, or -1 when the bitmap is narrower than one tile and nothing
    // was added.
    return static_cast<int>(list.m_images.size()) > first ? first : -1;
}

} // namespace

// The two unnamed counts are ignored; the vectors grow as images are added.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<ImageListObject>();
    list->m_cx = cx;
    list->m_cy = cy;
    list->m_masked = (flags & ILC_MASK) != 0;
    return HandleCast<HIMAGELIST>(InsertObject(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    DrawingLock lock(DrawingMutex());
    if (!FindList(list)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    RemoveObject(list);
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<ImageListObject> object = FindList(list);
    // 0 stands for both an empty list and an unknown handle.
    return object ? static_cast<int>(object->m_images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<ImageListObject> object = FindList(list);
    if (!object || !cx || !cy) {
        return FALSE;
    }
    *cx = object->m_cx;
    *cy = object->m_cy;
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<ImageListObject> object = FindList(list);
    std::shared_ptr<BitmapObject> bitmap = FindBitmap(image);
    std::shared_ptr<BitmapObject> maskBitmap = mask ? FindBitmap(mask) : nullptr;
    if (!object || !bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return AddImages(*object, *bitmap, [&](int x, int y) {
        const Surface* m = maskBitmap ? maskBitmap->m_surface.get() : nullptr;
        // The mask lies over the whole strip, in the same coordinates as the image. Pixels beyond
        // a smaller mask count as opaque. The alpha byte is left out of the comparison, and only
        // pure white hides: a light grey is opaque here, whereas CreateIconIndirect would round it
        // to white.
        return m && x < m->Width() && y < m->Height() && (m->Pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
    });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColour) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<ImageListObject> object = FindList(list);
    std::shared_ptr<BitmapObject> bitmap = FindBitmap(image);
    if (!object || !bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    const Surface& source = *bitmap->m_surface;
    // Tests the bitmap itself rather than the tile, which AddImages blackens as it goes. The top
    // byte of maskColour is dropped, so only red, green and blue have to match, and they must
    // match exactly.
    return AddImages(*object, *bitmap, [&](int x, int y) {
        return ColorRefFromPixel(source.Pixel(x, y)) == (maskColour & 0xFFFFFFu);
    });
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<ImageListObject> object = FindList(list);
    std::shared_ptr<IconObject> source = FindIcon(icon);
    // Index -1 appends, so it is valid even for an empty list; any other index must name an
    // existing image.
    if (!object || !source || index < -1 || index >= static_cast<int>(object->m_images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // The mask is padded with white and the image with black, so a colour icon smaller than the
    // list's size gets a transparent margin. A larger one loses its right and lower parts.
    auto mask = Cut(*source->m_mask, 0, object->m_cx, object->m_cy, kMonoWhite);
    auto image = source->m_colour
                     ? Cut(*source->m_colour, 0, object->m_cx, object->m_cy, kMonoBlack)
                     : std::make_shared<Surface>(object->m_cx, object->m_cy, kMonoBlack);
    // A colourless icon keeps its XOR half below the AND half: with a 16x32 mask, image row 0
    // comes from mask row 16. Pixels white in both halves are kept as they are, and they invert
    // the destination when drawn, unlike the hidden pixels AddImages stores.
    if (!source->m_colour) {
        for (int y = 0; y < object->m_cy && y + source->Height() < source->m_mask->Height(); ++y) {
            for (int x = 0; x < object->m_cx && x < source->m_mask->Width(); ++x) {
                image->SetPixel(x, y, source->m_mask->Pixel(x, y + source->Height()));
            }
        }
    }
    if (index == -1) {
        object->m_images.push_back(std::move(image));
        object->m_masks.push_back(std::move(mask));
        return static_cast<int>(object->m_images.size()) - 1;
    }
    object->m_images[static_cast<std::size_t>(index)] = std::move(image);
    object->m_masks[static_cast<std::size_t>(index)] = std::move(mask);
    return index;
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon) {
    return ImageList_ReplaceIcon(list, -1, icon);
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<ImageListObject> object = FindList(list);
    if (!object || index < -1 || index >= static_cast<int>(object->m_images.size())) {
        return FALSE;
    }
    // Index -1 empties the list and succeeds even when it is already empty. Removing one image
    // moves the later ones down: after removing 2, the old image 3 is image 2, so indices kept by
    // callers go stale.
    if (index == -1) {
        object->m_images.clear();
        object->m_masks.clear();
    } else {
        object->m_images.erase(object->m_images.begin() + index);
        object->m_masks.erase(object->m_masks.begin() + index);
    }
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<ImageListObject> object = FindList(list);
    if (!object) {
        return CLR_NONE;
    }
    // The result is CLR_NONE both for an unknown list and for one that had no background colour.
    const COLORREF previous = object->m_bkColour;
    object->m_bkColour = colour;
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<ImageListObject> object = FindList(list);
    return object ? object->m_bkColour : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    return WithDc(dc, FALSE, [&](DeviceContext& c) {
        std::shared_ptr<ImageListObject> object = FindList(list);
        // -1 has no special meaning here, unlike in ImageList_ReplaceIcon and ImageList_Remove.
        if (!object || index < 0 || index >= static_cast<int>(object->m_images.size())) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const auto i = static_cast<std::size_t>(index);
        const POINT at = c.ToSurface(x, y);
        const RECT box{at.x, at.y, at.x + object->m_cx, at.y + object->m_cy};
        MaskedImage image;
        image.sw = object->m_cx;
        image.sh = object->m_cy;
        // The order of these tests matters: ILD_MASK wins over everything and shows the mask
        // itself as a picture, then an unmasked list draws its full box whatever the other style
        // bits say.
        if (style & ILD_MASK) {
            image.colour = object->m_masks[i].get();
        } else if (!object->m_masked) {
            image.colour = object->m_images[i].get();
        } else if (!(style & ILD_TRANSPARENT) && object->m_bkColour != CLR_NONE) {
            // Has to come before the image is drawn: masked pixels keep the destination, so the
            // background must already be there to show through.
            c.FillBox(box, c.SolidInk(object->m_bkColour));
            image.colour = object->m_images[i].get();
            image.mask = object->m_masks[i].get();
        } else {
            // Reached with ILD_TRANSPARENT or with no background colour; hidden pixels leave the
            // context's own content visible.
            image.colour = object->m_images[i].get();
            image.mask = object->m_masks[i].get();
        }
        DrawMaskedImage(c, box, image);
        return TRUE;
    });
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<ImageListObject> object = FindList(list);
    if (!object || index < 0 || index >= static_cast<int>(object->m_images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto i = static_cast<std::size_t>(index);
    // Copies both surfaces because the icon takes over what it is given; later changes to the list
    // do not reach it. An image from an unmasked list has an all-black mask and so becomes a fully
    // opaque icon. The hotspot is the centre, (8, 8) for 16x16.
    return CreateIconFromSurfaces(std::make_shared<Surface>(*object->m_images[i]),
                                  std::make_shared<Surface>(*object->m_masks[i]), true,
                                  POINT{object->m_cx / 2, object->m_cy / 2});
}
