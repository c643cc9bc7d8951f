// The key section of the init file: showkeys writes it, readkeys reads it back, and a
// malformed section is refused with the rows read before the fault keeping their sequences.
#include "terminal/terminal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The tests carry key sequences between the global keytab and text files in a scratch directory.
// Helpers set and read rows as strings and build a well-formed section, which replace_line then
// spoils or varies in one row. Since keytab is shared by all tests in the process, each test that
// sets or reads sequences clears it first; a sequence found afterwards was put there by the test
// or by readkeys. The result of readkeys is 1 for a section it accepts and 0 for one it refuses.
std::string tmp_file(const std::string &name)
{
    std::filesystem::path dir = std::filesystem::path(VELMOR_TEST_TMP) / "keyfile";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

void set_row(int i, const std::string &seq)
{
    // The length goes along with the bytes, so a sequence needs no terminator and may hold bytes
    // above 7f.
    key_setseq(i, reinterpret_cast<const unsigned char *>(seq.data()), int(seq.size()));
}

std::string row_seq(int i)
{
    return std::string(reinterpret_cast<const char *>(keytab[i].seq), size_t(keytab[i].len));
}

void clear_table()
{
    // An empty sequence sets the length to 0, which the later tests read as "nothing taken".
    for (int i = 0; i < keytablen; ++i)
        set_row(i, "");
}

// Runs readkeys on a file holding text.
int readkeys_from(const std::string &name, const std::string &text)
{
    std::string path = tmp_file(name);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before fopen reads it.
    std::ofstream(path, std::ios::binary) << text;
    FILE *f = std::fopen(path.c_str(), "r");
    int result = readkeys(f);
    std::fclose(f);
    return result;
}

// A well-formed section in which row i sends ESC [ (i as a letter).
std::string section()
{
    std::ostringstream out;
    out << "key definitions :\n";
    for (int i = 0; i < keytablen; ++i) {
        char line[64];
        // Row 0 sends ESC [ A, row 20 ESC [ U and row 25 ESC [ Z. The third byte differs in every
        // row, so a sequence stored in the wrong row is noticed.
        std::snprintf(line, sizeof line, "%2d : %8s : 1b 5b %x --\n", i, keytab[i].name, 'A' + i);
        out << line;
    }
    return out.str();
}

std::string replace_line(const std::string &text, int row, const std::string &line)
{
    std::istringstream in(text);
    std::string out, l;
    // Counting starts at -1 for the header, so n equals the row number on the lines after it.
    // Every line gets its newline back, the replaced one too.
    for (int n = -1; std::getline(in, l); ++n)
        out += (n == row ? line : l) + "\n";
    return out;
}

} // namespace

TEST(KeyTable, HasTheRowsInOrder)
{
    ASSERT_EQ(keytablen, 26);
    // A section names each row by number and name together, so moving a row would make files
    // already written unreadable. Rows not listed here are not checked.
    struct { int row; const char *name; int code; } pins[] = {
        {0, "UP", 28}, {1, "DOWN", 11}, {2, "RIGHT", 12}, {3, "LEFT", 8}, {4, "HOME", 30},
        {5, "F1", 350}, {8, "F4", 358}, {12, "F8", 366}, {13, "SHIFT_F1", 351},
        {16, "SHIFT_F4", 359}, {20, "SHIFT_F8", 367}, {21, "DELETE", 127}, {22, "UNDO", 370},
        {23, "REDO", 371}, {24, "STEPPER", 372}, {25, "END", 373},
    };
    for (auto &p : pins) {
        EXPECT_STREQ(keytab[p.row].name, p.name);
        EXPECT_EQ(keytab[p.row].code, p.code) << p.name;
    }
}

TEST(KeySection, ShowkeysWritesTheSectionFormat)
{
    clear_table();
    set_row(0, "\x1bOA");
    // A byte below 10 is written as one digit, so this row shows e and not 0e.
    set_row(4, "\x0e");
    set_row(20, "\x1b[19;2~");
    std::string path = tmp_file("written");
    FILE *f = std::fopen(path.c_str(), "w");
    showkeys(f);
    std::fclose(f);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string expected = "key definitions :\n"
                           " 0 :       UP : 1b 4f 41 --\n"
                           " 1 :     DOWN : --\n"
                           " 2 :    RIGHT : --\n"
                           " 3 :     LEFT : --\n"
                           " 4 :     HOME : e --\n";
    // The rows left empty must still be written, with their name and the closing dashes alone.
    for (int i = 5; i < 20; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%2d : %8s : --\n", i, keytab[i].name);
        expected += line;
    }
    expected += "20 : SHIFT_F8 : 1b 5b 31 39 3b 32 7e --\n";
    for (int i = 21; i < keytablen; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%2d : %8s : --\n", i, keytab[i].name);
        expected += line;
    }
    EXPECT_EQ(text.str(), expected);
}

TEST(KeySection, RoundTripKeepsEverySequence)
{
    clear_table();
    // Row 3 gets ESC [ 21 ~ and the byte 80. A byte above 7f shows a sign extended by mistake,
    // which would print as ffffff80.
    for (int i = 0; i < keytablen; ++i)
        set_row(i, std::string("\x1b[") + std::to_string(i * 7) + "~\x80");
    set_row(7, std::string(KEYSEQ_MAX, '\x1b'));     // the longest sequence a row holds
    std::string path = tmp_file("roundtrip");
    FILE *f = std::fopen(path.c_str(), "w");
    showkeys(f);
    std::fclose(f);
    std::string before[keytablen];
    for (int i = 0; i < keytablen; ++i)
        before[i] = row_seq(i);
    // Without this the comparison would pass on the old contents, even if readkeys stored nothing.
    clear_table();
    f = std::fopen(path.c_str(), "r");
    ASSERT_EQ(readkeys(f), 1);
    std::fclose(f);
    for (int i = 0; i < keytablen; ++i)
        EXPECT_EQ(row_seq(i), before[i]) << "row " << i;
}

TEST(KeySection, AcceptsWhatComesBeforeTheHeaderAndRowsWithoutBytes)
{
    clear_table();
    set_row(6, "keep");
    // The section starts after an unrelated line and a blank one, and row 6 has its dashes but no
    // numbers.
    std::string text = "last_date 17\n\n" + replace_line(section(), 6, " 6 :       F2 : --");
    ASSERT_EQ(readkeys_from("lenient", text), 1);
    EXPECT_EQ(row_seq(0), "\x1b[A");
    EXPECT_EQ(row_seq(6), "keep");                   // no bytes: the row keeps its sequence
    EXPECT_EQ(row_seq(20), "\x1b[U");
}

TEST(KeySection, TakesTheLowByteOfEachNumber)
{
    clear_table();
    // Numbers are hexadecimal, with or without 0x, and keep their low byte: 11b gives 1b, and 243
    // gives 43, the letter C. The single dashes add no byte, and the blanks after the closing
    // dashes do no harm.
    std::string text = replace_line(section(), 2, " 2 :    RIGHT : 11b 0x5B 243 - - --  ");
    ASSERT_EQ(readkeys_from("lowbyte", text), 1);
    EXPECT_EQ(row_seq(2), "\x1b[C");
}

TEST(KeySection, RefusesMalformedSections)
{
    struct Case { const char *what; std::string text; int rows_taken; };
    std::string good = section();
    std::string fifteen = " 3 :     LEFT :";
    // The line stops after 15 numbers, the most a row may have; the first case adds the 16th that
    // gets it refused.
    for (int k = 0; k < 15; ++k)
        fifteen += " 1b";
    // rows_taken is the number of rows before the fault, which keep what was read. A wrong row 3
    // leaves rows 0 to 2, and a fault in the header leaves none. A section cut before row 11 or
    // row 23 is refused, and a last line without its newline does not count, so only 25 of the 26
    // rows are taken.
    Case cases[] = {
        {"16 numbers", replace_line(good, 3, fifteen + " 1b --"), 3},
        {"wrong name", replace_line(good, 2, " 2 :    RIGHTS : 1b --"), 2},
        {"rows out of order", replace_line(good, 0, " 0 :     DOWN : 1b --"), 0},
        {"no header", good.substr(good.find('\n') + 1), 0},
        {"misspelt header", "key definition :\n" + good.substr(good.find('\n') + 1), 0},
        {"header with more", "key definitions : x\n" + good.substr(good.find('\n') + 1), 0},
        {"no name", replace_line(good, 4, " 4 : : 1b --"), 4},
        {"no row number", replace_line(good, 5, "    F1 : 1b --"), 5},
        {"garbage after the bytes", replace_line(good, 9, " 9 :       F5 : 1b 5b x --"), 9},
        {"letter inside a number", replace_line(good, 9, " 9 :       F5 : 1bz --"), 9},
        {"truncated section", good.substr(0, good.find("11 :")), 11},
        {"last line without newline", good.substr(0, good.size() - 1), keytablen - 1},
        {"section cut inside the later rows", good.substr(0, good.find("23 :")), 23},
        {"empty file", "", 0},
    };
    for (const Case &c : cases) {
        clear_table();
        EXPECT_EQ(readkeys_from("bad", c.text), 0) << c.what;
        // This checks both sides of the fault: the rows before it hold a sequence, and the faulty
        // row and those after it are still empty.
        for (int i = 0; i < keytablen; ++i)
            EXPECT_EQ(keytab[i].len != 0, i < c.rows_taken) << c.what << ", row " << i;
    }
}

// An init file written before the rows from DELETE on came ends after SHIFT_F8: it is whole,
// and the later rows keep the keys they have.
TEST(KeySection, ASectionOfTheFirstRowsOnlyIsWhole)
{
    clear_table();
    // Row 22 lies past the end of the short section, so its key must survive the reading.
    set_row(22, "\x1f");
    std::string text = section();
    // The text ends after row 20, the one early end that is accepted, and the blank lines after it
    // are not taken for a broken row.
    ASSERT_EQ(readkeys_from("first-rows", text.substr(0, text.find("21 :")) + "\n\n"), 1);
    EXPECT_EQ(row_seq(20), "\x1b[U");
    EXPECT_EQ(row_seq(21), "");
    EXPECT_EQ(row_seq(22), "\x1f");
}

TEST(KeySection, FifteenNumbersAreAccepted)
{
    clear_table();
    std::string line = " 3 :     LEFT :";
    for (int k = 0; k < 15; ++k)
        line += " 9b";
    // Fifteen is the highest count accepted. The byte 9b also shows that values above 7f are
    // stored whole.
    ASSERT_EQ(readkeys_from("fifteen", replace_line(section(), 3, line + " --")), 1);
    EXPECT_EQ(row_seq(3), std::string(15, '\x9b'));
}
