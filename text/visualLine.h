// A laid-out line in the order it is shown: right-to-left stretches turned round (the Unicode
// bidirectional algorithm, through FriBidi), Arabic letters in their joined forms.
#pragma once

#include <string_view>

#include "text/textDirection.h"
#include "text/textLayout.h"
#include "text/wideText.h"

// The run's text as it is shown from left to right, for a paragraph of the given direction:
// levels resolved and reordered (marks stay after their letter), brackets mirrored inside
// right-to-left stretches, Arabic letters in the presentation form their neighbours call for and
// lam with alef as one ligature. A form the fonts have no glyph for is left as the plain letter.
void visualText(std::u32string_view logical, textDirection direction, wideText& shown);

// The line as it is shown: its runs keep their order from the left, and each run kept apart is
// reordered alone (visualText), so that nothing one message holds moves the text of another.
// Returns line itself when no run needs it, else a line of its own that the next call reuses.
const textLine& visualLine(const textLine& line);
