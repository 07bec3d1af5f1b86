/*
 * Lays out the about box as constant data: an icon, two lines of text and an OK button under one
 * caption.
 */
#include "AboutBoxTemplate.h"

#include "Resource.h"

namespace {

constexpr DialogControl kControls[] = {
    {IDC_STATIC, ControlKind::icon, "", 0, 4, 4, 18, 20, IDR_MAINFRAME},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "ゼンコラ ZENKORA For Windows"), SS_LEFT, 32, 4, 167, 8},
    {IDC_STATIC, ControlKind::staticText, "Version 100", SS_LEFT, 32, 12, 42, 8},
    {IDOK, ControlKind::defPushButton, "OK", WS_GROUP | WS_TABSTOP, 171, 27, 33, 14},
};

}  // namespace

// The extern declaration in the header gives this const object external linkage; without that
// include it would be private to this source file.
const DialogTemplate kAboutBoxTemplate{
    .id = IDD_ABOUTBOX,
    .x = 22, .y = 22, .cx = 213, .cy = 49,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    .caption = QT_TRANSLATE_NOOP("Dialog", "ZENKORA のバージョン情報"),
    .fontName = "System",
    .fontPoints = 10,
    .controls = kControls,
};
