/*
 * Tests how programs are linked to key files. Link text is parsed into pairs, and bad lines are
 * dropped. Names are matched without regard to case. Links are written to and read back from the
 * links file. A key file is chosen for the program in front, and a higher level can block keys.
 * Tests build ProgramLinks with setLink and removeLink and compare them through pairsOf, so one
 * assertion checks both the order and the content.
 */
#include <gtest/gtest.h>

#include <utility>

#include "documents/document_state.h"
#include "links/link_choice.h"
#include "links/program_links.h"
#include "temp_folder.h"

using namespace std::string_literals;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Flattens links into (program, keyFile) pairs in iteration order, so EXPECT_EQ can compare whole
// lists and print both sides when they differ.
Pairs pairsOf(const ProgramLinks& links)
{
    Pairs pairs;
    for (const ProgramLink& link : links)
        pairs.emplace_back(link.program, link.keyFile);
    return pairs;
}

}  // namespace

TEST(ProgramLinks, GoodLinesAreReadAndBadOnesPassedOver)
{
    // "C:\" plus MAX_PATH_LENGTH - 3 characters is exactly MAX_PATH_LENGTH long, the longest
    // accepted; a later case adds one 'k' to show the first length that is refused.
    const std::string longest = "C:\\" + std::string(MAX_PATH_LENGTH - 3, 'k');
    // The second case shows that a BOM, CRLF endings, blank or whitespace-only lines and indented
    // comments are skipped, and that runs of tabs and spaces around the separator are trimmed. The
    // Game.EXE case shows that a later line for the same program, by case-insensitive name, is
    // ignored and the first one kept.
    const struct {
        std::string text;
        Pairs links;
    } cases[] = {
        {"game.exe\tC:\\keys\\race.qvxkeys", {{"game.exe", "C:\\keys\\race.qvxkeys"}}},
        {"\xEF\xBB\xBF# comment\r\n\r\n  \t \r\n  # too\n*\tD:/keys/any.qvxkeys\r\nsim.exe \t\t \\\\nas\\k.qvxkeys \n",
         {{"*", "D:/keys/any.qvxkeys"}, {"sim.exe", "\\\\nas\\k.qvxkeys"}}},
        {"игра.exe\tC:\\ключи\\гонка.qvxkeys", {{"игра.exe", "C:\\ключи\\гонка.qvxkeys"}}},
        {"Game.EXE\tC:\\a.qvxkeys\ngame.exe\tC:\\b.qvxkeys", {{"Game.EXE", "C:\\a.qvxkeys"}}},
        {"game.exe\t" + longest, {{"game.exe", longest}}},
        // No tab, no program, no key file, a path for a program name.
        {"game.exe C:\\a.qvxkeys\n\tC:\\a.qvxkeys\ngame.exe\t\nC:\\g\\game.exe\tC:\\a.qvxkeys", {}},
        // Not a full path, or too long for a document's name.
        {"game.exe\tkeys\\a.qvxkeys\ngame.exe\tC:a.qvxkeys\ngame.exe\t" + longest + "k", {}},
        // Control characters, text that is not UTF-8.
        {"game.exe\tC:\\a\x01.qvxkeys\ngame\xFF.exe\tC:\\a.qvxkeys\ngame.exe\tC:\\a\0b"s, {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pairsOf(parseLinks(c.text)), c.links) << c.text;
    // It would be written, and read back as a comment.
    EXPECT_FALSE(makeLink("#game.exe", "C:\\a.qvxkeys"));
}

TEST(ProgramLinks, NamesMatchWithoutRegardToCase)
{
    EXPECT_TRUE(sameName("FlightSim.EXE", "flightsim.exe"));
    EXPECT_TRUE(sameName("ÉCOLE-ŁÓDŹ-ΣΩ-ЖЁ.exe", "école-łódź-σω-жё.exe"));
    EXPECT_TRUE(sameName("C:/Keys\\Race.qvxkeys", "c:\\keys/race.QVXKEYS"));
    EXPECT_FALSE(sameName("game.exe", "game2.exe"));
    // These lone high bytes are not valid UTF-8, so they must not be folded into a match.
    EXPECT_FALSE(sameName("gam\xC0.exe", "gam\xE0.exe"));
}

using LinksFile = TempFolderTest;

// setLink with "GAME.exe" replaces the existing game.exe link in place: the file lists it first,
// under the new spelling. Removing a name that has no link changes nothing. The file opens with a
// "# " comment line and ends each link with CRLF.
TEST_F(LinksFile, WrittenLinksAreReadBackAndAFileThatCannotBeOpenedIsNone)
{
    ProgramLinks links;
    setLink(links, {"game.exe", "C:\\keys\\race.qvxkeys"});
    setLink(links, {"*", "C:\\keys\\any.qvxkeys"});
    setLink(links, {"GAME.exe", "C:\\keys\\rally.qvxkeys"});
    removeLink(links, "nothing.exe");
    ASSERT_TRUE(writeLinksFile(path(LINKS_FILE_NAME), links));
    const Bytes bytes = readBytes(path(LINKS_FILE_NAME));
    const std::string text(bytes.begin(), bytes.end());
    const std::string lines = "GAME.exe\tC:\\keys\\rally.qvxkeys\r\n*\tC:\\keys\\any.qvxkeys\r\n";
    EXPECT_EQ(text.substr(text.size() - lines.size()), lines);
    EXPECT_EQ(text.substr(0, 2), "# ");
    EXPECT_EQ(pairsOf(*readLinksFile(path(LINKS_FILE_NAME))), pairsOf(links));

    // Removal matches the name without regard to case.
    removeLink(links, "game.EXE");
    EXPECT_EQ(pairsOf(links), (Pairs{{"*", "C:\\keys\\any.qvxkeys"}}));
    // A file that cannot be opened gives an empty optional, not an empty list.
    EXPECT_FALSE(readLinksFile(path("missing.qvxlinks")));

    // The limit falls in a link's key file after "C:\ab": that line is not read.
    std::string longText = "game.exe\tC:\\a.qvxkeys\n#";
    // The prefix is 23 bytes, so the x's take MAX - 37 and the newline ends at MAX - 13.
    // "cut.exe\t" and "C:\ab" then fill the last 13 bytes exactly, and the cut line is dropped
    // rather than read as a link to "C:\ab".
    longText += std::string(MAX_LINKS_FILE_SIZE - 13 - longText.size() - 1, 'x') + "\ncut.exe\tC:\\abc.qvxkeys\n";
    writeBytes(path("long.qvxlinks"), Bytes(longText.begin(), longText.end()));
    EXPECT_EQ(pairsOf(*readLinksFile(path("long.qvxlinks"))), (Pairs{{"game.exe", "C:\\a.qvxkeys"}}));
}

TEST_F(LinksFile, TheProgramInFrontGetsItsLinkOrTheDefault)
{
    const std::string race = path("race.qvxkeys");
    const std::string any = path("any.qvxkeys");
    // Creates race and any so they are readable; lost.qvxkeys is never written, which is what
    // gives the UNREADABLE case.
    writeBytes(race, {});
    writeBytes(any, {});
    const ProgramLinks links{{"game.exe", race}, {"lost.exe", path("lost.qvxkeys")}, {"*", any}};
    const ProgramLinks noDefault{{"game.exe", race}};
    const Foreground game{ForegroundKind::PROGRAM, "GAME.exe"};
    const Foreground other{ForegroundKind::PROGRAM, "other.exe"};
    using A = LinkAction;
    const struct {
        const ProgramLinks& links;
        Foreground foreground;
        std::string openFile;
        bool modified;
        LinkAction action;
        std::string keyFile;
    } cases[] = {
        {links, game, any, false, A::SWITCH, race},
        {links, other, race, false, A::SWITCH, any},
        {noDefault, other, any, false, A::STAY, ""},
        {links, game, race, true, A::STAY, ""},
        {links, game, any, true, A::HOLD_UNSAVED, race},
        {links, {ForegroundKind::PROGRAM, "lost.exe"}, any, true, A::UNREADABLE, path("lost.qvxkeys")},
        {links, {ForegroundKind::OWN, ""}, any, false, A::STAY, ""},
        {links, {ForegroundKind::SHELL, ""}, any, false, A::STAY, ""},
        {links, {ForegroundKind::NONE, ""}, any, false, A::STAY, ""},
    };
    for (const auto& c : cases) {
        const LinkChoice choice = chooseKeyFile(c.links, c.foreground, c.openFile, c.modified);
        EXPECT_EQ(choice.action, c.action) << c.foreground.program << " " << c.openFile;
        EXPECT_EQ(choice.keyFile, c.keyFile) << c.foreground.program << " " << c.openFile;
    }
    // The note names only the file's name, not its folder, and a switch has no note.
    EXPECT_EQ(choiceNote({A::HOLD_UNSAVED, race}), "(not switched: unsaved changes)");
    EXPECT_EQ(choiceNote({A::UNREADABLE, "C:\\keys\\lost.qvxkeys"}), "(not switched: cannot read lost.qvxkeys)");
    EXPECT_EQ(choiceNote({A::SWITCH, race}), "");
}

// Keys count as blocked only when both levels are known and the second is strictly higher than the
// first; an unknown level on either side never blocks.
TEST(ProgramLinks, KeysAreBlockedOnlyByAKnownHigherLevel)
{
    constexpr unsigned long MEDIUM = 0x2000, HIGH = 0x3000;
    EXPECT_TRUE(keysBlocked(MEDIUM, HIGH));
    EXPECT_FALSE(keysBlocked(HIGH, HIGH));
    EXPECT_FALSE(keysBlocked(HIGH, MEDIUM));
    EXPECT_FALSE(keysBlocked(MEDIUM, std::nullopt));
    EXPECT_FALSE(keysBlocked(std::nullopt, HIGH));
    EXPECT_EQ(blockedNote("game.exe"), "(keys blocked: game.exe runs as administrator)");
}
