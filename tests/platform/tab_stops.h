// The main dialog's tab stops in each build and the one check that Tab and Shift+Tab visit a
// dialog's stops in order; the template, keyboard, library and program tests all use them.
#pragma once

#include <span>
#include <vector>

#include "blokka_ids.h"
#include "dialog_template.h"
#include "win_types.h"
#include "win_user.h"

// Template order: the standard build places About before Exit, the styled build after it.
inline constexpr int STANDARD_MAIN_TAB_STOPS[] = {IDC_INPUT, IDC_BROWSE, IDC_OUTPUT,
                                                  IDOK,      IDC_ABOUT,  IDCANCEL};
inline constexpr int BWCC_MAIN_TAB_STOPS[] = {IDC_INPUT, IDC_BROWSE, IDC_OUTPUT,
                                              IDOK,      IDCANCEL,   IDC_ABOUT};

// The ids of the template's controls that have WS_TABSTOP, in template order.
std::vector<int> TemplateTabStops(const DialogTemplate& dialog);

// Starting from the first stop, Tab visits every stop in turn and wraps to the first, and
// Shift+Tab visits them backwards. Its checks do not end the test, so that a caller inside a
// modal run still closes its dialog.
void ExpectTabOrder(HWND dialog, std::span<const int> stops);
