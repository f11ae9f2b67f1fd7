// The reader's messages about its files, in one place: the error box shows
// them and eqls-rec prints them.
#pragma once

namespace message {

inline constexpr char kCannotOpenPersons[] = "Cannot open Q.I.D record file!";
inline constexpr char kCannotOpenDirectories[] = "Cannot open directory record file!";
inline constexpr char kInvalidPersons[] = "Invalid Q.I.D record file.";
inline constexpr char kInvalidDirectories[] = "Group record file error!";
inline constexpr char kNoSuchDirectory[] = "No Such Directory!";
inline constexpr char kNoSuchPerson[] = "No such Person!";
inline constexpr char kNoSuchIdentifier[] = "Q.I.D record not found!";

}  // namespace message
