/*
 * Composes the window title and the About text: titleParts splits the title into head, file name,
 * tail and connection state, so that the tray tooltip can shorten the name alone, and composeTitle
 * joins the parts again; buildDateText spells out the compiler's __DATE__.
 */
#include "ui/main_window/title_text.h"

#include <array>

namespace {

struct MonthName {
    const char* abbreviation;
    const char* fullName;
};

// May is missing on purpose: its abbreviation is already the full name.
constexpr std::array<MonthName, 11> MONTH_NAMES{{
    {"Jan", "January"},
    {"Feb", "February"},
    {"Mar", "March"},
    {"Apr", "April"},
    {"Jun", "June"},
    {"Jul", "July"},
    {"Aug", "August"},
    {"Sep", "September"},
    {"Oct", "October"},
    {"Nov", "November"},
    {"Dec", "December"},
}};

std::string textAfterLast(const std::string& text, char separator)
{
    const auto position = text.rfind(separator);
    // A trailing separator leaves an empty name.
    return position == std::string::npos ? text : text.substr(position + 1);
}

std::string fullMonthName(const std::string& abbreviation)
{
    for (const auto& month : MONTH_NAMES) {
        if (abbreviation == month.abbreviation)
            return month.fullName;
    }
    // An abbreviation not in the table, such as "May", comes back unchanged.
    return abbreviation;
}

}  // namespace

std::string fileNameOf(const std::string& path)
{
    // For "C:\keys/a\b.kc" the '/' pass gives "a\b.kc" and the '\' pass gives "b.kc".
    return textAfterLast(textAfterLast(path, '/'), '\\');
}

std::string composeTitle(const std::string& filePath, bool modified, int connectResult, const std::string& notes)
{
    const TitleParts parts = titleParts(filePath, modified, connectResult, notes);
    return parts.head + parts.fileName + parts.tail + parts.state;
}

TitleParts titleParts(const std::string& filePath, bool modified, int connectResult, const std::string& notes)
{
    TitleParts parts{BASE_TITLE, "", "", ""};
    if (!filePath.empty()) {
        parts.head += " [";
        if (modified)
            parts.head += "*";
        parts.fileName = fileNameOf(filePath);
        parts.tail = "]";
    }
    if (!notes.empty())
        parts.tail += " " + notes;
    // Any connectResult other than 1, 0 included, reads Not Connected.
    parts.state = connectResult == 1 ? " - Connected" : " - Not Connected";
    return parts;
}

std::string buildDateText(const std::string& compilerDate)
{
    const std::string month = fullMonthName(compilerDate.substr(0, 3));
    // __DATE__ pads a one-digit day with a space: "Oct  8 2020" has ' ' at index 4, so the day is
    // index 5 alone, while "Oct 18 2020" takes indexes 4 and 5; the year always starts at index 7.
    const std::string day = compilerDate[4] == ' ' ? compilerDate.substr(5, 1) : compilerDate.substr(4, 2);
    const std::string year = compilerDate.substr(7, 4);
    return month + " " + day + ", " + year;
}

std::string buildDateText()
{
    return buildDateText(__DATE__);
}

std::string aboutText(const std::string& dateText)
{
    return std::string(BASE_TITLE) + "\nVersion " + versionText + "\n" + dateText + "\nCorvanta Dynamics, Inc.";
}
