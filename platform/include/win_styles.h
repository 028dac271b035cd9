// Window, control and dialog style bits, with their documented Windows values.
// Templates combine them; the widget builder reads them back.
#pragma once

#include "win_types.h"

// Every style a resource script may name, written once: the constants below and the names that
// the template reader knows both come from this list. SS_PATHELLIPSIS: one line; a text too wide
// is cut at its start behind an ellipsis, so that a path's end, the name of its last folder,
// stays in sight.
#define WIN_STYLES(STYLE)            \
  STYLE(WS_OVERLAPPED, 0x00000000)   \
  STYLE(WS_POPUP, 0x80000000)        \
  STYLE(WS_CHILD, 0x40000000)        \
  STYLE(WS_MINIMIZE, 0x20000000)     \
  STYLE(WS_VISIBLE, 0x10000000)      \
  STYLE(WS_DISABLED, 0x08000000)     \
  STYLE(WS_CLIPSIBLINGS, 0x04000000) \
  STYLE(WS_CLIPCHILDREN, 0x02000000) \
  STYLE(WS_MAXIMIZE, 0x01000000)     \
  STYLE(WS_CAPTION, 0x00C00000)      \
  STYLE(WS_BORDER, 0x00800000)       \
  STYLE(WS_DLGFRAME, 0x00400000)     \
  STYLE(WS_VSCROLL, 0x00200000)      \
  STYLE(WS_HSCROLL, 0x00100000)      \
  STYLE(WS_SYSMENU, 0x00080000)      \
  STYLE(WS_THICKFRAME, 0x00040000)   \
  STYLE(WS_GROUP, 0x00020000)        \
  STYLE(WS_TABSTOP, 0x00010000)      \
  STYLE(WS_MINIMIZEBOX, 0x00020000)  \
  STYLE(WS_MAXIMIZEBOX, 0x00010000)  \
  STYLE(DS_SYSMODAL, 0x0002)         \
  STYLE(DS_SETFONT, 0x0040)          \
  STYLE(DS_MODALFRAME, 0x0080)       \
  STYLE(ES_LEFT, 0x0000)             \
  STYLE(ES_CENTER, 0x0001)           \
  STYLE(ES_RIGHT, 0x0002)            \
  STYLE(ES_MULTILINE, 0x0004)        \
  STYLE(ES_UPPERCASE, 0x0008)        \
  STYLE(ES_LOWERCASE, 0x0010)        \
  STYLE(ES_PASSWORD, 0x0020)         \
  STYLE(ES_AUTOVSCROLL, 0x0040)      \
  STYLE(ES_AUTOHSCROLL, 0x0080)      \
  STYLE(ES_NOHIDESEL, 0x0100)        \
  STYLE(ES_OEMCONVERT, 0x0400)       \
  STYLE(ES_READONLY, 0x0800)         \
  STYLE(BS_PUSHBUTTON, 0x0000)       \
  STYLE(BS_DEFPUSHBUTTON, 0x0001)    \
  STYLE(SS_LEFT, 0x0000)             \
  STYLE(SS_CENTER, 0x0001)           \
  STYLE(SS_RIGHT, 0x0002)            \
  STYLE(SS_ICON, 0x0003)             \
  STYLE(SS_NOPREFIX, 0x0080)         \
  STYLE(SS_PATHELLIPSIS, 0x8000)     \
  STYLE(SBS_HORZ, 0x0000)            \
  STYLE(SBS_VERT, 0x0001)            \
  STYLE(LBS_NOTIFY, 0x0001)          \
  STYLE(LBS_SORT, 0x0002)

#define WIN_STYLE_CONSTANT(name, value) constexpr DWORD name = value;
WIN_STYLES(WIN_STYLE_CONSTANT)
#undef WIN_STYLE_CONSTANT

// Masks of the kind of a control, which no script names.
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD SS_TYPEMASK = 0x001F;
