// The line editor: edits one line of text in place.
#pragma once

// The line editor's mode, which is also the cursor's shape: 2 insert
// (underline), 1 overwrite (block). Insert toggles it; it lasts from one
// field to the next.
extern char Insert;

// Edits buffer in place in a field and returns the exit code: 0 Enter/Tab,
// 1 Escape, 2 Up, 3 Down, 4 Page Up, 5 Page Down (the callers open the list
// browser on 5). The text ends with its trailing blanks removed.
//   x, y    the field's first cell, in the current window
//   width   the field's cells; negative for the same field with the cursor
//           starting at its first cell instead of after the text
//   buffer  the text, holding |width| + 1 bytes: a longer text is cut to the
//           field, the rest cleared
// The editing mode and the cursor shape are the global Insert.
char keyin(int x, int y, int width, char* buffer);
// The cursor's column in the current window.
int getcurx();
