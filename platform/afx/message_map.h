/*
 * Turns a list of macros into a constant table of entries plus the functions that return it.
 * DECLARE_MESSAGE_MAP goes in the class definition, and the BEGIN and END pair, with the entries
 * between, in one source file. The virtual GetMessageMap starts a lookup at the object's real
 * class, and pfnGetBaseMap leads on to the base's table. An entry's handler receives the target
 * and an AfxCall, calls the member with typed arguments and leaves any result in the AfxCall.
 */
#pragma once

// Message maps: each class has a table of entries, and a link to its base class's table, so
// that a window looks up a message in its own class first and then in each base in turn.
// An entry matches a window message, a command id (or range) with a notification code, a
// command-update request, a notification reflected back from the parent, or a message whose
// number was registered at run time. Its handler is a small function, made by the macros
// below, that unpacks the message for the class's member and packs its result.
//
//   BEGIN_MESSAGE_MAP(CSweeperDialog, CDialog)
//       ON_WM_PAINT()
//       ON_BN_CLICKED(131, OnStart)
//       ON_UPDATE_COMMAND_UI(131, OnUpdateStart)
//   END_MESSAGE_MAP()

#include "platform/afx/cobject.h"
#include "platform/afx/cpoint.h"
#include "platform/user/controls/control_api.h"
#include "platform/user/messages.h"

// Names are enough here, because the macros use these classes only where they are expanded. A
// source file with a map must include the full definitions its entries need, CMenu's among them
// for ON_WM_MENUCHAR.
class CCmdTarget;
class CCmdUI;
class CDC;
class CWnd;

// Reflected notifications arrive as this base plus the message.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;
// The one number colour requests of every kind are reflected under, as CtlColor's nCtlColor
// tells the kinds apart.
inline constexpr UINT WM_CTLCOLOR = 0x0019;
// The notification code of a command-update request, passed to OnCmdMsg.
inline constexpr int CN_COMMAND = 0;
// Real notification codes are 16-bit values from 0 up, so -1 cannot collide with one.
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// Decides which fields of an entry count: `message` for Message and Reflect, `code` and the id
// range for Command and UpdateUI, `code` also for reflected commands, and `registered` for
// Registered. End closes a table.
enum class AfxEntryKind { End, Message, Command, UpdateUI, Reflect, Registered };

// One message as a handler sees it; `result` is what the window procedure returns.
struct AfxCall {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // For colour requests this carries the kind of control, which the two CTLCOLOR macros pass on
    // to the member.
    UINT id;     // commands and updates
    // Untyped, so the update handlers cast it without a check; whoever dispatches an update must
    // put a CCmdUI here.
    void* extra; // the CCmdUI of an update request
    // Handlers for members without a result leave this as it was, so the dispatcher's initial
    // value is what gets returned.
    LRESULT result;
};

using AfxHandler = BOOL (*)(CCmdTarget* target, AfxCall& call);

// The field order matters: AFX_ENTRY_ and END_MESSAGE_MAP fill entries by position.
struct AFX_MSGMAP_ENTRY {
    AfxEntryKind kind;
    UINT message; // window messages; WM_COMMAND entries keep 0
    int code;     // notification code for commands
    // First id of the range. An entry for a single id stores it in both `id` and `lastId`, so a
    // range includes both ends.
    UINT id;
    UINT lastId;
    // A pointer because the number is not a compile-time constant; the variable must live as long
    // as the table, which is static.
    const UINT* registered; // the variable holding a registered message number
    AfxHandler handler;
};

struct AFX_MSGMAP {
    // A function instead of a table address, so the base's table is built when first asked for and
    // the order in which source files are initialised does not matter.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // No length is stored; the End entry marks where the table stops.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Leaves the access level at protected, so members declared after it need their own access
// specifier.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens GetThisMessageMap and its entry array, which only END_MESSAGE_MAP closes, so nothing but
// entry macros may stand between the two. The ThisClass alias lets entries name the class without
// repeating it. As the handlers are written inside a member function, they may call the class's
// private and protected members.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

// Adds the End entry, closes the array and links the base's table. Both tables are function
// statics, built once and valid for the rest of the program.
#define END_MESSAGE_MAP()                                                                          \
    { AfxEntryKind::End, 0, 0, 0, 0, nullptr, nullptr }                                            \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &entries[0]};          \
    return &messageMap;                                                                            \
    }

// Every entry macro expands to this. The lambda captures nothing, so it converts to the plain
// AfxHandler pointer. The cast to ThisClass is unchecked, so a table may only be used with objects
// of its class or of classes derived from it. TRUE follows the body unconditionally: a member
// cannot decline a message through its entry. `body` is a macro argument, so a comma in it must be
// inside parentheses.
#define AFX_ENTRY_(kind, message, code, id, lastId, registered, body)                              \
    {AfxEntryKind::kind,                                                                           \
     message,                                                                                      \
     code,                                                                                         \
     id,                                                                                           \
     lastId,                                                                                       \
     registered,                                                                                   \
     [](CCmdTarget* target, AfxCall& call) -> BOOL {                                               \
         auto* self = static_cast<ThisClass*>(target);                                             \
         (void)self;                                                                               \
         (void)call;                                                                               \
         body;                                                                                     \
         return TRUE;                                                                              \
     }},

// Commands and notifications.
#define ON_COMMAND(id, memberFxn)                                                                  \
    AFX_ENTRY_(Command, 0, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), nullptr,      \
               self->memberFxn())
// The member receives the id, so one function can tell the commands apart: with range 200 to 209,
// command 203 calls it with 203.
#define ON_COMMAND_RANGE(firstId, lastId, memberFxn)                                               \
    AFX_ENTRY_(Command, 0, CN_COMMAND, static_cast<UINT>(firstId), static_cast<UINT>(lastId),      \
               nullptr, self->memberFxn(call.id))
// `code` is compared along with the id, so one control can have separate entries for different
// notifications.
#define ON_CONTROL(code, id, memberFxn)                                                            \
    AFX_ENTRY_(Command, 0, static_cast<int>(code), static_cast<UINT>(id), static_cast<UINT>(id),   \
               nullptr, self->memberFxn())
// BN_CLICKED is 0, the same as CN_COMMAND, so this builds the same entry as ON_COMMAND: a menu
// item with the button's id reaches the same member. Listing both macros for one id makes two
// entries with equal keys.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// EN_CHANGE is also sent when the program itself sets the text, so a member that writes to its own
// edit control has to expect being called again.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// STN_CLICKED is 0 as well, so it too shares its key with ON_COMMAND. A static control sends it
// only when it has the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
// Shares the id space with commands but not the kind, so a command and its update can be listed
// under one id.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                        \
    AFX_ENTRY_(UpdateUI, 0, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id),    \
               nullptr, self->memberFxn(static_cast<CCmdUI*>(call.extra)))
// The member is not given the id as an argument; it gets just the CCmdUI, whichever id in the
// range is being updated.
#define ON_UPDATE_COMMAND_UI_RANGE(id, lastId, memberFxn)                                          \
    AFX_ENTRY_(UpdateUI, 0, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id),                           \
               static_cast<UINT>(lastId), nullptr,                                                 \
               self->memberFxn(static_cast<CCmdUI*>(call.extra)))
// A notification of this control handled by the control itself (reflected by its parent).
#define ON_CONTROL_REFLECT(code, memberFxn)                                                        \
    AFX_ENTRY_(Reflect, WM_REFLECT_BASE + WM_COMMAND, static_cast<int>(code), 0, 0, nullptr,       \
               self->memberFxn())
// Takes no member name: the control class must have a member called OnClicked. The entry's id is
// 0, since the control handles its own notification.
#define ON_BN_CLICKED_REFLECT() ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)

// Window messages, with the members' usual parameters.
#define ON_MESSAGE(message, memberFxn)                                                             \
    AFX_ENTRY_(Message, message, 0, 0, 0, nullptr,                                                 \
               call.result = self->memberFxn(call.wParam, call.lParam))
// Stores the variable's address, not its value, so the argument must be a UINT variable and not an
// expression.
#define ON_REGISTERED_MESSAGE(variable, memberFxn)                                                 \
    AFX_ENTRY_(Registered, 0, 0, 0, 0, &variable,                                                  \
               call.result = self->memberFxn(call.wParam, call.lParam))
// No device context is passed. The member must validate the window, usually through BeginPaint, or
// WM_PAINT keeps coming.
#define ON_WM_PAINT() AFX_ENTRY_(Message, WM_PAINT, 0, 0, 0, nullptr, self->OnPaint())
#define ON_WM_DESTROY() AFX_ENTRY_(Message, WM_DESTROY, 0, 0, 0, nullptr, self->OnDestroy())
// The window closes only if the member destroys it or passes the message on to its base class.
#define ON_WM_CLOSE() AFX_ENTRY_(Message, WM_CLOSE, 0, 0, 0, nullptr, self->OnClose())
// Passes just the timer's id, so a window with several timers tells them apart by it.
#define ON_WM_TIMER()                                                                              \
    AFX_ENTRY_(Message, WM_TIMER, 0, 0, 0, nullptr,                                                \
               self->OnTimer(static_cast<UINT_PTR>(call.wParam)))
// The member's return value becomes the message's result; -1 makes the creation fail.
#define ON_WM_CREATE()                                                                             \
    AFX_ENTRY_(Message, WM_CREATE, 0, 0, 0, nullptr,                                               \
               call.result = self->OnCreate(reinterpret_cast<CREATESTRUCTA*>(call.lParam)))
// The coordinates are read as signed 16-bit values, so positions left of or above the client area
// stay negative: lParam 0xFFFB000A gives x = 10, y = -5. LOWORD and HIWORD would turn that y into
// 65531.
#define ON_WM_LBUTTONDOWN()                                                                        \
    AFX_ENTRY_(Message, WM_LBUTTONDOWN, 0, 0, 0, nullptr,                                          \
               self->OnLButtonDown(static_cast<UINT>(call.wParam),                                 \
                                   CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam))))
// While the mouse is captured the position can lie outside the client area, so the member must
// accept negative coordinates.
#define ON_WM_MOUSEMOVE()                                                                          \
    AFX_ENTRY_(Message, WM_MOUSEMOVE, 0, 0, 0, nullptr,                                            \
               self->OnMouseMove(static_cast<UINT>(call.wParam),                                   \
                                 CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam))))
// The low word of lParam is the hit-test code and the high word the mouse message. The window in
// wParam may be a child of this one.
#define ON_WM_SETCURSOR()                                                                          \
    AFX_ENTRY_(Message, WM_SETCURSOR, 0, 0, 0, nullptr,                                            \
               call.result =                                                                       \
                   self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)),        \
                                     LOWORD(static_cast<DWORD>(call.lParam)),                      \
                                     HIWORD(static_cast<DWORD>(call.lParam))))
// wParam is passed whole. The system uses its low four bits itself, so the member must mask with
// 0xFFF0 before comparing: 0xF012 becomes 0xF010, SC_MOVE.
#define ON_WM_SYSCOMMAND()                                                                         \
    AFX_ENTRY_(Message, WM_SYSCOMMAND, 0, 0, 0, nullptr,                                           \
               self->OnSysCommand(static_cast<UINT>(call.wParam), call.lParam))
// A nonzero result says the background has been erased.
#define ON_WM_ERASEBKGND()                                                                         \
    AFX_ENTRY_(Message, WM_ERASEBKGND, 0, 0, 0, nullptr,                                           \
               call.result =                                                                       \
                   self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(call.wParam))))
// The separate WM_CTLCOLOR messages, such as WM_CTLCOLOREDIT, have other numbers and do not match
// by themselves. The dispatcher must look them up under this one and put the kind in call.id. The
// brush the member returns is used after the call, so it must outlive it.
#define ON_WM_CTLCOLOR()                                                                           \
    AFX_ENTRY_(Message, WM_CTLCOLOR, 0, 0, 0, nullptr,                                             \
               call.result = reinterpret_cast<LRESULT>(self->OnCtlColor(                           \
                   CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)),                            \
                   CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)), call.id)))
// wParam is the control's id, or 0 when the item belongs to a menu.
#define ON_WM_DRAWITEM()                                                                           \
    AFX_ENTRY_(Message, WM_DRAWITEM, 0, 0, 0, nullptr,                                             \
               self->OnDrawItem(static_cast<int>(call.wParam),                                     \
                                reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam)))
// Filed under 0xBC00 + 0x19 = 0xBC19. The member gets no window argument, since the control being
// coloured is the object itself.
#define ON_WM_CTLCOLOR_REFLECT()                                                                   \
    AFX_ENTRY_(Reflect, WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, nullptr,                           \
               call.result = reinterpret_cast<LRESULT>(                                            \
                   self->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)), call.id)))
// The menu goes to the member as a raw HMENU, not a CMenu. The low word of lParam is the popup's
// position in its parent, and the high word is nonzero for the window menu.
#define ON_WM_INITMENUPOPUP()                                                                      \
    AFX_ENTRY_(Message, WM_INITMENUPOPUP, 0, 0, 0, nullptr,                                        \
               self->OnInitMenuPopup(reinterpret_cast<HMENU>(call.wParam),                         \
                                     LOWORD(static_cast<DWORD>(call.lParam)),                      \
                                     HIWORD(static_cast<DWORD>(call.lParam))))
// The member answers by writing the item's size into the structure, which belongs to the sender
// and is valid only during the call.
#define ON_WM_MEASUREITEM()                                                                        \
    AFX_ENTRY_(Message, WM_MEASUREITEM, 0, 0, 0, nullptr,                                          \
               self->OnMeasureItem(static_cast<int>(call.wParam),                                  \
                                   reinterpret_cast<LPMEASUREITEMSTRUCT>(call.lParam)))
// The result carries two values, the action in the high word and the item's position in the low
// word, so the member must pack them itself.
#define ON_WM_MENUCHAR()                                                                           \
    AFX_ENTRY_(Message, WM_MENUCHAR, 0, 0, 0, nullptr,                                             \
               call.result =                                                                       \
                   self->OnMenuChar(LOWORD(static_cast<DWORD>(call.wParam)),                       \
                                    HIWORD(static_cast<DWORD>(call.wParam)),                       \
                                    CMenu::FromHandle(reinterpret_cast<HMENU>(call.lParam))))
// The argument is the window that lost the focus; wParam is null when there was none.
#define ON_WM_SETFOCUS()                                                                           \
    AFX_ENTRY_(Message, WM_SETFOCUS, 0, 0, 0, nullptr,                                             \
               self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))))
// Width and height are those of the client area. A minimised window reports 0 for both, so a
// member that divides by them or lays out children has to allow for zero.
#define ON_WM_SIZE()                                                                               \
    AFX_ENTRY_(Message, WM_SIZE, 0, 0, 0, nullptr,                                                 \
               self->OnSize(static_cast<UINT>(call.wParam),                                        \
                            LOWORD(static_cast<DWORD>(call.lParam)),                               \
                            HIWORD(static_cast<DWORD>(call.lParam))))
