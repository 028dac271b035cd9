// The progress seam drawn on a scroll bar.
// Keeps nothing beyond the bar's handle.
#include "scroll_bar_progress.h"

#include "win_messages.h"
#include "win_user.h"

void ScrollBarProgress::SetPos(int percent) {
  SetScrollPos(Bar, SB_CTL, percent, TRUE);
}
