#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* LINKS_FILE_NAME = "corvantakeys.qvxlinks";
// The program of the default link, which every program without a link of
// its own follows.
constexpr const char* DEFAULT_PROGRAM = "*";

// While a window of `program` (an executable's file name, "flightsim.exe")
// is in the foreground, the key code file `keyFile` (a full path) is in use.
struct ProgramLink {
    std::string program;
    std::string keyFile;
};
using ProgramLinks = std::vector<ProgramLink>;

// The links file: UTF-8 text, one link a line, the program, a tab, the key
// file's full path. Blank lines and lines whose first non-blank character is
// '#' say nothing.

// Every good line of any bytes, in order. A bad line (no tab, an empty or
// path-like program, a key file that is not a full path or is too long for a
// document's name, text that is not UTF-8, control characters) is passed
// over; so is a program met a second time. A line may end in "\r\n", the
// text may start with a byte order mark, and blanks around either field are
// not part of it.
ProgramLinks parseLinks(std::string_view text);
// The file's text for the links: a comment that says how it is read, then
// one line each, ending in "\r\n".
std::string formatLinks(const ProgramLinks& links);

// The links of the file; none when it cannot be opened. Only the whole
// lines within its first MAX_LINKS_FILE_SIZE bytes are read.
constexpr size_t MAX_LINKS_FILE_SIZE = 1 << 20;
std::optional<ProgramLinks> readLinksFile(const std::string& path);
// Written as the key code files are; false leaves the old file as it was.
bool writeLinksFile(const std::string& path, const ProgramLinks& links);

// The link of a line's two fields, without the blanks around them; none
// when the line would be a bad one.
std::optional<ProgramLink> makeLink(std::string_view program, std::string_view keyFile);
// Program names, and paths, compare without regard to case (in ASCII and
// the Latin, Greek and Cyrillic letters); in paths '/' and '\' are one.
bool sameName(const std::string& a, const std::string& b);

// The program's own link; none when it has none.
const ProgramLink* findLink(const ProgramLinks& links, const std::string& program);
// The program's own link, or else the default; none when neither exists.
const ProgramLink* linkFor(const ProgramLinks& links, const std::string& program);
// Replaces the program's link, or adds it at the end.
void setLink(ProgramLinks& links, const ProgramLink& link);
void removeLink(ProgramLinks& links, const std::string& program);
