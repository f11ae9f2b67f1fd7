// The system's colours, named by what they paint. An attribute is one byte,
// background x 16 + foreground (bit 7 blink), for textattr and a window's
// inside; a DOS colour 0-15 is a foreground alone (textcolor, a frame, a
// rule) or, where the name says so, a background alone (textbackground).
#pragma once

namespace colour {

// Windows: the attribute of the inside and the DOS colour of the frame.
inline constexpr int main_window = 30;    // yellow on blue: the main screen
inline constexpr int main_frame = 14;     // yellow
inline constexpr int menu_window = 10;    // light green on black: the main menu
inline constexpr int dialog_window = 13;  // light magenta on black: lookup menu, quit dialog
inline constexpr int entry_window = 112;  // black on light grey: a window around an entry field
inline constexpr int frame = 6;           // brown: menus, dialogs, entry windows, the browser
inline constexpr int error_window = 78;   // yellow on red: the error box
inline constexpr int error_frame = 14;    // yellow
inline constexpr int card_window = 0;     // black on black: the personal data card
inline constexpr int card_frame = 9;      // light blue
inline constexpr int registration_window = 11;  // light cyan on black: the listing-order screen
inline constexpr int registration_frame = 9;    // light blue
inline constexpr int browser_window = 16;       // black on blue: the list browser's frame

// An entry field's blank cells.
inline constexpr int field = 14;  // attribute: yellow on black

// The list browser's rows.
inline constexpr int browser_list = 2;  // attribute: green on black

// The personal data card: attributes on the card's black.
inline constexpr int card_heading = 11;  // light cyan on black
inline constexpr int card_rule = 9;      // light blue on black
inline constexpr int card_label = 15;    // white on black
inline constexpr int card_unit = 7;      // light grey on black: "CM", "KG", the sexes
inline constexpr int card_value = 10;    // light green on black

// The background of the full screens (title, listing report, listing-order
// screen), for textbackground.
inline constexpr int screen_background = 0;  // DOS colour black

// The title screen: its text and its two rules.
inline constexpr int title_text = 10;  // DOS colour light green

// The main screen, over main_window's blue.
inline constexpr int main_heading = 11;  // DOS colour light cyan: title and maker
inline constexpr int main_text = 15;     // DOS colour white: footer and key meanings
inline constexpr int main_key = 14;      // DOS colour yellow: the key names
inline constexpr int main_rule = 14;     // DOS colour yellow

// The directory listing report.
inline constexpr int report_heading = 10;        // DOS colour light green: the page header
inline constexpr int report_rows = 11;           // attribute: light cyan on black
inline constexpr int report_end = 10;            // DOS colour light green: "End of list."
inline constexpr int report_end_background = 1;  // DOS colour blue, as a background

// The listing-order screen's running text.
inline constexpr int registration_text = 10;       // DOS colour light green
inline constexpr int registration_highlight = 15;  // DOS colour white
inline constexpr int registration_form = 7;        // DOS colour light grey: the form's labels
inline constexpr int registration_rule = 6;        // DOS colour brown

// The closing screen, which the shell gets back.
inline constexpr int closing_screen = 7;  // attribute: light grey on black
inline constexpr int closing_text = 10;   // DOS colour light green: text and rules

}  // namespace colour
