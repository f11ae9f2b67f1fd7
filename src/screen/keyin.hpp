// The line editor: edits one line of text in place.
#pragma once

// Edits buffer in a field of |width| cells at (x, y) of the current window and
// returns the exit code: 0 Enter/Tab, 1 Escape, 2 Up, 3 Down, 4 Page Up, 5 Page Down.
char keyin(int x, int y, int width, char* buffer);
// The cursor's column in the current window.
int getcurx();
