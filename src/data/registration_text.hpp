// The words of the listing-order screen, as its rows: the reader's screen
// writes them, eqls-rec site puts them on the index page. A row that ends
// in "\r\n" starts the next on a new row.
#pragma once

namespace registration {

// The array takes its length from its rows, so a loop over the array itself follows when a row is
// added; inline keeps one copy however many sources include the header.
inline constexpr const char* kHeading[] = {
    "          E A S Y  Q U O R V A L E N T  L I B R A R Y  S Y S T E M      \r\n",
    "                                                                           \r\n"};
// The last row has no row end: text written straight after it continues on the same row.
inline constexpr const char* kSlogans[] = {
    "       Profiles of people who want to be found, published every year       \r\n",
    "               Look someone up, or be the one others look up               "};
// The fee is stated again in kOrder and the web address in kWeb, so a change to either belongs in
// both places.
inline constexpr const char* kOffer[] = {
    " For a listing fee of only 25 Quorvalent crowns your own profile goes into\r\n",
    " the next yearly issue of the directory, and every copy of the program\r\n",
    " carries it to readers world-wide.\r\n",
    " \r\n",
    " The program is free. The latest copy, with the newest directory files, can\r\n",
    " always be downloaded from www.marvessa.example.\r\n",
    " \r\n",
    " If you like it, please pass copies on to your friends: the more readers,\r\n",
    " the more people your profile will reach.\r\n"};
// The maker's postal address, indented by 28 columns on both pages.
inline constexpr const char* kStreet = "                            12 Lantern Row, Suite 4\r\n";
inline constexpr const char* kTown = "                            Port Elwen 30417\r\n";
// Unlike kStreet and kTown, this leaves its row open.
inline constexpr const char* kIsles = "                            Quorvalent Isles";
inline constexpr const char* kMaker = "                            Marvessa  \r\n";
inline constexpr const char* kWeb = "                            www.marvessa.example";
// The commas matter: without one, neighbouring literals join into a single element.
inline constexpr const char* kOrder[] = {
    "     \r\n", " Please list my personal ad in the program. I enclose the listing fee of 25\r\n",
    " Quorvalent crowns, paid by money order to Marvessa.\r\n", "  \r\n"};
// Labels are padded on the left so that the first colon of each row falls in column 14, counted
// from 0: 9 spaces, NAME and a space, or 4 spaces, CITY/TOWN and a space.
inline constexpr const char* kForm[] = {
    "         NAME :                        AGE :                SEX :        \r\n",
    "         RACE :        \r\n",
    "        D.O.B :                     HEIGHT :    CM       WEIGHT :    KG \r\n",
    "      COUNTRY : \r\n",
    "    CITY/TOWN :                 OCCUPATION : \r\n",
    "      ADDRESS :\r\n",
    "       E-MAIL :                    ICQ NO# :\r\n",
    "       README : (Not more than 50 words) \r\n"};
inline constexpr const char* kRemarks[] = {
    "     \r\n", " Remarks: readers in the Quorvalent Isles pay in crowns, all others in US$."};
// 16 spaces and the 12 characters up to the name start it in column 28, in line with kMaker.
inline constexpr const char* kSubmitTo = "                Submit to : Marvessa  \r\n";

}  // namespace registration
