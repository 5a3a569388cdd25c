/*
 * Reads, checks, edits and writes the list of program-to-key-file links. Text comes in through
 * readLinksFile and parseLinks, which splits it into lines, skips blanks and comments, and passes
 * each line to makeLink for checking; formatLinks and writeLinksFile turn the list back into text.
 * Every lookup, replacement and removal matches programs through sameName, which compares keys
 * built by decoding UTF-8 and folding case in a few alphabets.
 */
#include "links/program_links.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "documents/document_state.h"
#include "documents/safe_write.h"
#include "documents/utf8_text.h"

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view BLANKS = " \t";

constexpr const char* FILE_COMMENT =
    "# Corvanta Key Press Emulator: while a window of the program is in front, its key code file is used.\r\n"
    "# One link a line: the program's file name, a tab, the key code file's full path. \"*\" is the default.\r\n";

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos)
        return {};
    // When the text is all blanks the result is empty; otherwise the view runs from the first to
    // the last non-blank, so " ab " gives first 1, last 2, length 2.
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

bool hasControlCharacter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// "C:\..." or "\\server\share\...", either separator.
bool isFullPath(const std::string& path)
{
    const bool drive =
        path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && isSeparator(path[2]);
    // A drive path needs a separator after the colon, so "C:file" is refused; two leading
    // separators mark a share.
    const bool share = path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]);
    return drive || share;
}

// The lower-case letter of a capital in the alphabets named in the header;
// anything else stays as it is.
char32_t lowerCase(char32_t c)
{
    // These capitals lie 0x20 below their small letters: ASCII, Latin-1 without U+00D7, Greek
    // without the unassigned U+03A2, and Cyrillic U+0410 to U+042F.
    const bool capital = (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
                         (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F);
    if (capital)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c == 0x178)
        return 0xFF;
    // Latin Extended-A pairs a capital with the small letter after it: on
    // even code points, but on odd ones in the two runs that start at U+0139.
    const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool evenRun = (c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177);
    // For example, U+0100 is even in an even run and becomes U+0101, U+0139 is odd in an odd run
    // and becomes U+013A, and U+0130 is left out.
    if ((oddRun && c % 2 == 1) || (evenRun && c % 2 == 0))
        return c + 1;
    return c;
}

// What two names are compared by. In text that is not UTF-8 only ASCII
// letters have a case.
std::u32string comparisonKey(const std::string& name)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    const std::optional<std::u32string> decoded = decodeUtf8(name);
    std::u32string key = decoded.value_or(std::u32string(bytes, bytes + name.size()));
    for (char32_t& c : key)
        c = c == U'/' ? U'\\' : decoded || c < 0x80 ? lowerCase(c) : c;
    return key;
}

// The link of the program in links, or links.end().
template <typename Links>
auto positionOf(Links& links, const std::string& program)
{
    return std::find_if(links.begin(), links.end(),
                        [&](const ProgramLink& link) { return sameName(link.program, program); });
}

std::optional<ProgramLink> parseLine(std::string_view line)
{
    const size_t tab = line.find('\t');
    // The first tab splits the line, so any later tab stays in the key file field.
    if (tab == std::string_view::npos)
        return std::nullopt;
    return makeLink(line.substr(0, tab), line.substr(tab + 1));
}

}  // namespace

std::optional<ProgramLink> makeLink(std::string_view program, std::string_view keyFile)
{
    ProgramLink link{std::string(trimmed(program)), std::string(trimmed(keyFile))};
    const auto goodText = [](const std::string& text) {
        return !text.empty() && !hasControlCharacter(text) && isValidUtf8(text);
    };
    // A name starting with '#' would be read back as a comment.
    const bool usable = goodText(link.program) && link.program.front() != '#' &&
                        link.program.find_first_of("/\\:") == std::string::npos &&
                        goodText(link.keyFile) && isFullPath(link.keyFile) && link.keyFile.size() <= MAX_PATH_LENGTH;
    // The program may not hold '/', '\' or ':', so it stays a bare file name; "C:\x.exe" is
    // refused.
    if (!usable)
        return std::nullopt;
    return link;
}

bool sameName(const std::string& a, const std::string& b)
{
    return comparisonKey(a) == comparisonKey(b);
}

ProgramLinks parseLinks(std::string_view text)
{
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        text.remove_prefix(BYTE_ORDER_MARK.size());
    ProgramLinks links;
    while (!text.empty()) {
        // A last line without '\n' ends at the text's size, and remove_prefix then takes only what
        // is left, not one byte past it.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == '#')
            continue;
        // The untrimmed line is passed on because makeLink trims each field itself.
        const std::optional<ProgramLink> link = parseLine(line);
        // The first link for a program wins, and a later one that sameName matches is dropped.
        if (link && !findLink(links, link->program))
            links.push_back(*link);
    }
    return links;
}

std::string formatLinks(const ProgramLinks& links)
{
    std::string text = FILE_COMMENT;
    for (const ProgramLink& link : links)
        text += link.program + "\t" + link.keyFile + "\r\n";
    return text;
}

std::optional<ProgramLinks> readLinksFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    // One byte past the limit is read, so that a file of exactly MAX_LINKS_FILE_SIZE bytes can be
    // told from a longer one.
    std::string text(MAX_LINKS_FILE_SIZE + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    // Of a longer file only the whole lines within the limit count: a line
    // cut there could still read as a link, to a shorter path.
    if (text.size() > MAX_LINKS_FILE_SIZE) {
        text.resize(MAX_LINKS_FILE_SIZE);
        // The text is cut back to just after its last '\n'. When there is none, rfind gives npos,
        // npos + 1 wraps to 0, and nothing is left.
        text.resize(text.rfind('\n') + 1);
    }
    return parseLinks(text);
}

bool writeLinksFile(const std::string& path, const ProgramLinks& links)
{
    const std::string text = formatLinks(links);
    return writeFileReplacing(path, text.data(), text.size());
}

const ProgramLink* findLink(const ProgramLinks& links, const std::string& program)
{
    const auto found = positionOf(links, program);
    return found == links.end() ? nullptr : &*found;
}

const ProgramLink* linkFor(const ProgramLinks& links, const std::string& program)
{
    const ProgramLink* own = findLink(links, program);
    return own ? own : findLink(links, DEFAULT_PROGRAM);
}

void setLink(ProgramLinks& links, const ProgramLink& link)
{
    const auto found = positionOf(links, link.program);
    if (found == links.end())
        links.push_back(link);
    else
        *found = link;
}

void removeLink(ProgramLinks& links, const std::string& program)
{
    // Every link that sameName matches is removed, not only the first.
    links.erase(std::remove_if(links.begin(), links.end(),
                               [&](const ProgramLink& link) { return sameName(link.program, program); }),
                links.end());
}
