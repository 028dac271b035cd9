// The trim of a line's end in its general form, for lines that end in spaces or are empty.
// Keeps nothing.
#include "line_rules.h"

int TrimSpacesBeforeNewline(TextLine& line) {
  char* text = line.text;
  int length = line.length;
  if (length == 0 || text[0] == '\n' || text[length - 1] != '\n') return 0;
  int end = length - 1;
  while (end > 0 && text[end - 1] == ' ') --end;
  text[end] = '\n';
  line.length = end + 1;
  // A line of spaces only is now a lone newline: it counts as empty, so that inside a joined
  // run it ends the paragraph like the empty line it looks like.
  return end > 0;
}
