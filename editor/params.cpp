// The editor's settings and the init file. The init file is plain
// text in four parts: the fifteen reduction parameters (and the memory ceiling), the news date, the editor parameters
// (version, directories, extensions, switches) and the key definitions. A malformed file keeps
// every value read before the fault; nothing here ever writes past a fixed-size field.
#include "editor/params.h"
#include "syntax/display.h"
#include "syntax/stacks.h"
#include "terminal/terminal.h"
#include <cctype>
#include <cstdlib>
#include <cstring>

int interact_in_subexpr = 0;
int XUDI_up = 0;
int XUDI_down = 0;
int def_redcnt = 999999;
long lastdate = 0;
char initfile[256] = "red.init";
char protfil[EDITFIL_SIZE] = "";
int protocoll = 132;
int lastred = LAST_NONE;

namespace {

struct RedParmLine {
    // The same string serves fscanf and fprintf in initredp, so what is written can be read back.
    // When scanning, the run of blanks matches any amount of white space.
    const char *format;                 // label padded to 16 columns, then the value
    // A pointer to member lets one loop serve every parameter, whether it reads or writes.
    int32_t ParmRecord::*field;         // the parameter it holds
};

// Part 1 of the init file, one line per parameter in file order.
constexpr RedParmLine redparmtb[] = {
    {"redcount        %d\n", &ParmRecord::redcount},
    {"div_precision   %d\n", &ParmRecord::div_precision},
    {"mult_precision  %d\n", &ParmRecord::mult_precision},
    {"truncation      %d\n", &ParmRecord::truncation},
    {"heapdes         %d\n", &ParmRecord::heapdes},
    {"heapsize        %d\n", &ParmRecord::heapsize},
    {"qstacksize      %d\n", &ParmRecord::qstacksize},
    {"mstacksize      %d\n", &ParmRecord::mstacksize},
    {"istacksize      %d\n", &ParmRecord::istacksize},
    {"formated        %d\n", &ParmRecord::formated},
    {"base            %d\n", &ParmRecord::base},
    {"beta_count      %d\n", &ParmRecord::beta_count},
    {"debug_info      %d\n", &ParmRecord::debug_info},
    {"add_par1        %d\n", &ParmRecord::add_par1},
    {"add_par2        %d\n", &ParmRecord::add_par2},
};

// The line after them, which older init files do not have: a file without it keeps the default.
constexpr RedParmLine memceiling_line = {"memceiling      %d\n", &ParmRecord::memceiling};

// A value the reduction unit can work with: the number base must lie in 10 .. 65535 (the digit
// arithmetic divides by it and cannot count in a base below ten), and a step budget cannot be
// negative (it would never run out, and -1 is the editor's mark of a failed request). Any other
// value is a line that does not match.
bool usable(const RedParmLine &line, int value)
{
    if (line.field == &ParmRecord::base)
        return value >= 10 && value <= 65535;
    if (line.field == &ParmRecord::memceiling)
        return value >= 0 && value <= MAX_MEMCEILING;
    return line.field != &ParmRecord::redcount || value >= 0;
}

// A message of the init file reader with one file name filled in.
void show_path(const char *format, const char *path)
{
    char text[400];
    std::snprintf(text, sizeof text, format, path);
    message(MSG_ROW, TEXT_COL, text);
}

// Skips characters up to and including the first of `stops`; false at the end of the file.
bool skip_to(FILE *file, const char *stops)
{
    // An int, because EOF must stay distinct from every character value.
    int c;
    while ((c = std::getc(file)) != EOF)
        if (std::strchr(stops, c))
            return true;
    return false;
}

// Reads the next quoted text, storing at most size-1 characters; false at the end of the file.
bool read_quoted(FILE *file, char *dst, size_t size)
{
    if (!skip_to(file, "\""))
        return false;
    // Characters beyond the bound are read and dropped up to the closing quote. Stopping at the
    // bound would leave that quote in the file, where the next call would take it for an opening
    // one. With size 4, "abcdef" is stored as "abc" and the file still stands after the quote.
    size_t n = 0;
    int c;
    while ((c = std::getc(file)) != EOF && c != '"')
        if (n + 1 < size)
            dst[n++] = static_cast<char>(c);
    if (c == EOF)
        return false;
    dst[n] = '\0';
    return true;
}

// Positions the file at the start of the first line that begins with "last_".
bool find_last_line(FILE *file)
{
    static constexpr char key[] = "last_";
    for (;;) {
        // The line start is noted before anything is read, because a match is only known once the
        // key has been consumed; the caller then scans the line again from its label.
        long start = std::ftell(file);
        size_t n = 0;
        int c = std::getc(file);
        while (c != EOF && n < sizeof key - 1 && c == key[n]) {
            ++n;
            c = std::getc(file);
        }
        // Tested before the end of the file is, so a match in an unfinished last line still
        // counts. One character past the key has been read by now, and the seek takes that back
        // too.
        if (n == sizeof key - 1)
            return std::fseek(file, start, SEEK_SET) == 0;
        // c still holds the character that failed to match. If that is the newline itself, as on
        // an empty line, the loop doesn't run and the following line isn't swallowed.
        while (c != EOF && c != '\n')
            c = std::getc(file);
        if (c == EOF)
            return false;
    }
}

// The switch lines after "Small : %d", in file order, each with what a value read sets.
enum class SwitchTarget { small_bit, dmode, width, interact, cursor_mode };

// One row per switch line; bit matters only when target is small_bit and is 0 in the other rows.
struct SwitchLine {
    const char *format;                 // scan format of the line
    SwitchTarget target;                // what the value sets
    int bit;                            // the bit of `small`, for small_bit
};

// The first format lacks its S because read_switches has already consumed that letter while
// looking for the start of the switches. The rows must stay in the order in which editparms writes
// the lines, since each is scanned exactly where the previous one ended.
constexpr SwitchLine switchtb[] = {
    {"mall : %d\n", SwitchTarget::small_bit, SMALL_SMALL},
    {"Dmode : %d\n", SwitchTarget::dmode, 0},
    {"Width : %d\n", SwitchTarget::width, 0},
    {"abbreviate def : %d\n", SwitchTarget::small_bit, SMALL_ABB_DEF},
    {"abbreviate only inner def : %d\n", SwitchTarget::small_bit, SMALL_ABB_IDEF},
    {"show goal : %d\n", SwitchTarget::small_bit, SMALL_GOAL},
    {"show fct-list : %d\n", SwitchTarget::small_bit, SMALL_FCTLIST},
    {"vertical display : %d\n", SwitchTarget::small_bit, SMALL_VERTICAL},
    {"interact in subexpression : %d\n", SwitchTarget::interact, 0},
    {"lineoriented cursor mode : %d\n", SwitchTarget::cursor_mode, 0},
};

void set_switch(const SwitchLine &line, int value)
{
    switch (line.target) {
    case SwitchTarget::small_bit:
        // Only the one bit changes: with small at 5, a 0 for bit 4 gives 1, and a nonzero value
        // for bit 2 gives 7.
        small = value ? (small | line.bit) : (small & ~line.bit);
        break;
    case SwitchTarget::dmode: dmode = value; break;
    case SwitchTarget::width:
        // A value at or below MIN_WIDTH is passed over without a message, and the width in force
        // stays.
        if (value > MIN_WIDTH)
            width = value;
        break;
    case SwitchTarget::interact: interact_in_subexpr = value ? 1 : 0; break;
    // One line of the file sets both keys, and any nonzero value turns the mode on.
    case SwitchTarget::cursor_mode: XUDI_up = XUDI_down = value ? XUDI_LINE : 0; break;
    }
}

// Reads the switch lines; false when the end of the file came first.
bool read_switches(FILE *file)
{
    if (!skip_to(file, "S"))
        return false;
    for (const SwitchLine &line : switchtb) {
        int value;
        int got = std::fscanf(file, line.format, &value);
        if (got == EOF)
            return false;
        // A line that doesn't match ends the switches but not the reading: the switches from there
        // on keep their values, and the key definitions are read next.
        if (got != 1)
            return true;
        set_switch(line, value);
    }
    return true;
}

// The editor parameters after the stamp: version, directories, extensions, switches, keys.
bool read_editor_part(FILE *file, const char *path)
{
    // In the line "QRM 2.3 Function- Version" the search stops at the F of Function. The version
    // number is passed over and not compared with QRM_VERSION.
    if (!skip_to(file, "AF")) {
        show_path("Can't read Version on \"%s\"\n", path);
        return false;
    }
    // The words before each quote are skipped unread, so position alone decides which kind a
    // directory belongs to. The directories of every kind come first, then the extensions, as
    // editparms writes them.
    for (auto &dir : editlib)
        if (!read_quoted(file, dir, sizeof dir))
            return false;
    for (auto &ext : editext)
        if (!read_quoted(file, ext, sizeof ext))
            return false;
    if (!read_switches(file))
        return false;
    return readkeys(file) != 0;
}

// The state message of each bit of `small`, lowest bit first.
constexpr const char *smallmsgtb[] = {
    "small %s",                         // 1
    "abbreviate defines is %s",         // 2
    "show goal is %s",                  // 4
    "show fct-list is %s",              // 8
    "abbreviate only inner defines is %s",  // 16
    "vertical display is %s",           // 32
    "vertical display 1 is %s",         // 64
    "vertical display 2 is %s",         // 128
};

}  // namespace

const char *on_off(bool on) { return on ? "on" : "off"; }

// Examples: " 12" and "on" answer 1; "0", "off" and a lone "o" answer 0; "-1", "yes" and an empty
// text answer -1, since a minus sign is not a digit.
int on_off_value(const char *text)
{
    while (*text == ' ')
        ++text;
    if (std::isdigit(static_cast<unsigned char>(*text)))
        return std::atoi(text) > 0 ? 1 : 0;
    if (*text == 'o')
        return text[1] == 'n' ? 1 : 0;
    return -1;
}

int initredp(const char *path, int mode, ParmRecord *parms)
{
    if (mode == 0) {
        FILE *file = std::fopen(path, "r");
        if (!file)
            return -1;
        int answer = 0;
        for (const RedParmLine &line : redparmtb) {
            int value;
            if (std::fscanf(file, line.format, &value) != 1 || !usable(line, value)) {
                answer = -1;
                break;
            }
            parms->*line.field = value;
        }
        int value;
        if (answer == 0 && std::fscanf(file, memceiling_line.format, &value) == 1 && usable(memceiling_line, value))
            parms->*memceiling_line.field = value;
        std::fclose(file);
        return answer;
    }
    if (mode == 1) {
        FILE *file = std::fopen(path, "w");
        if (!file)
            return -1;
        for (const RedParmLine &line : redparmtb)
            std::fprintf(file, line.format, parms->*line.field);
        std::fprintf(file, memceiling_line.format, parms->*memceiling_line.field);
        return std::fclose(file) == 0 ? 1 : -1;
    }
    return -1;
}

// The two unnamed parameters have no effect. The stamp is only returned, lastdate is not set here,
// and an answer of 0 doesn't mean that nothing changed: values read before the failure stay in
// force.
long initparms(ParmRecord *parms, int, const char *path, int)
{
    if (initredp(path, 0, parms) < 0) {
        // Even after a failure the default step count follows parms, which holds either the count
        // just read or the one the caller put there.
        def_redcnt = parms->redcount;
        return 0;
    }
    FILE *file = std::fopen(path, "r");
    if (!file) {
        show_path("Can't read \"%s\"\n", path);
        return 0;
    }
    if (!find_last_line(file)) {
        show_path("Invalid Initfile \"%s\"\n", path);
        std::fclose(file);
        return 0;
    }
    def_redcnt = parms->redcount;
    long stamp;
    // The starred conversion skips the label and isn't counted, so 1 means that the number was
    // read.
    if (std::fscanf(file, "%*s %ld\n", &stamp) != 1) {
        show_path("Can't read lastdate on \"%s\"\n", path);
        std::fclose(file);
        return 0;
    }
    bool complete = read_editor_part(file, path);
    std::fclose(file);
    return complete ? stamp : 0;
}

int saveparms(long date)
{
    // This must come first: it opens the file with "w" and so empties it, while the rest is
    // appended. In the other order the appended parts would be lost.
    if (initredp(initfile, 1, &Parms) < 0)
        return 0;
    FILE *file = std::fopen(initfile, "a");
    if (!file)
        return 0;
    std::fprintf(file, "last_date       %ld\n", date);
    editparms(file);
    showkeys(file);
    // The error flag has to be read while the stream is still open; the close is then checked as
    // well, for output still in the buffer.
    bool written = !std::ferror(file);
    return (std::fclose(file) == 0 && written) ? 1 : 0;
}

// Has two forms, chosen by the stream. The screen gets headings and on/off words, while any other
// stream gets the numeric lines that switchtb can scan.
void editparms(FILE *stream)
{
    bool screen = stream == stdout;
    const char *eol = screen ? "\r\n" : "\n";
    if (screen)
        std::fputs("Editor Parameters:\r\n\n", stream);
    std::fprintf(stream, "QRM %s %s- Version%s", QRM_VERSION, EDITION_NAME, eol);
    for (int k = 0; k < FILE_KINDS; ++k)
        std::fprintf(stream, "%s-Lib is \"%s\"%s", filekindtb[k].name, editlib[k], eol);
    std::fputs(eol, stream);
    for (int k = 0; k < FILE_KINDS; ++k)
        std::fprintf(stream, "%s-Extension is \"%s\"%s", filekindtb[k].name, editext[k], eol);
    std::fputs(eol, stream);
    // The file has one line for both cursor keys, and the up key's mode decides it.
    bool cursor_line = XUDI_up == XUDI_LINE;
    if (!screen) {
        std::fprintf(stream, "Small : %d\n", (small & SMALL_SMALL) ? 1 : 0);
        std::fprintf(stream, "Dmode : %d\n", dmode);
        std::fprintf(stream, "Width : %d\n", width);
        std::fprintf(stream, "abbreviate def : %d\n", (small & SMALL_ABB_DEF) ? 1 : 0);
        std::fprintf(stream, "abbreviate only inner def : %d\n", (small & SMALL_ABB_IDEF) ? 1 : 0);
        std::fprintf(stream, "show goal : %d\n", (small & SMALL_GOAL) ? 1 : 0);
        std::fprintf(stream, "show fct-list : %d\n", (small & SMALL_FCTLIST) ? 1 : 0);
        std::fprintf(stream, "vertical display : %d\n", (small & SMALL_VERTICAL) ? 1 : 0);
        std::fprintf(stream, "interact in subexpression : %d\n", interact_in_subexpr ? 1 : 0);
        std::fprintf(stream, "lineoriented cursor mode : %d\n", cursor_line ? 1 : 0);
        std::fputs("\n", stream);
        // The protocol settings below are shown on the screen only and are not kept in the init
        // file.
        return;
    }
    std::fprintf(stream, "Small is %s\n", on_off(small & SMALL_SMALL));
    std::fprintf(stream, "Dmode : %d\n", dmode);
    std::fprintf(stream, "Width : %d\n", width);
    std::fprintf(stream, "abbreviate def is %s\n", on_off(small & SMALL_ABB_DEF));
    std::fprintf(stream, "abbreviate only inner def is %s\n", on_off(small & SMALL_ABB_IDEF));
    std::fprintf(stream, "show goal is %s\n", on_off(small & SMALL_GOAL));
    std::fprintf(stream, "show fct-list is %s\n", on_off(small & SMALL_FCTLIST));
    std::fprintf(stream, "vertical display is %s\n", on_off(small & SMALL_VERTICAL));
    std::fprintf(stream, "interact in subexpression is %s\n", on_off(interact_in_subexpr));
    std::fprintf(stream, "lineoriented cursor mode is %s\n", on_off(cursor_line));
    std::fputs("\r\n", stream);
    if (protfil[0]) {
        std::fprintf(stream, "protocoll-file is %s ", protfil);
        std::fprintf(stream, "type %d", (protocoll & 8) ? 4 : 3);
        // Both flags together, 192, need their own test ahead of the single ones, or the first
        // single match would hide the other.
        if ((protocoll & 64) && (protocoll & 128))
            std::fputs(" before and after reduction", stream);
        else if (protocoll & 64)
            std::fputs(" before reduction", stream);
        else if (protocoll & 128)
            std::fputs(" after reduction", stream);
    } else {
        std::fputs("protocoll is off", stream);
    }
    std::fputs("\r\n", stream);
}

void proc_time()
{
    const ParmRecord &p = Parms;
    switch (lastred) {
    case LAST_REDUCTION:
        std::printf("Time used by last reduction:\r\n\n");
        std::printf("pre-processing-time : %4.2f\r\n", p.tpre);
        std::printf("processing-time     : %4.2f\r\n", p.tpro);
        std::printf("post-processing-time: %4.2f\r\n", p.tpos);
        std::printf("total-time          : %4.2f\r\n", p.tges);
        break;
    case LAST_PRELOAD:
        std::printf("Time used by last preload:\r\n\n");
        std::printf("pre-load-time : %4.2f\r\n", p.tpre);
        std::printf("waiting-time  : %4.2f\r\n", p.tpro);
        break;
    case LAST_PREPROCESSING:
        std::printf("Time used by last pre-processing:\r\n\n");
        std::printf("pre-processing-time : %4.2f\r\n", p.tpre);
        break;
    default:
        std::printf("No reduction made !\r\n\n");
    }
}

void redparms()
{
    const ParmRecord &p = Parms;
    std::printf("Reduction Machine Parameters:\r\n\n");
    std::printf("pagesize           : %8d        ", p.pagesize);
    std::printf("redcount           : %8d\r\n", p.redcount);
    std::printf("div_precision      : %8d        ", p.div_precision);
    std::printf("mult_precision     : %8d\r\n", p.mult_precision);
    std::printf("truncation         : %8d\r\n", p.truncation);
    std::printf("heapdes            : %8d        ", p.heapdes);
    std::printf("heapsize           : %8d\r\n", p.heapsize);
    std::printf("qstacksize (e,a,h) : %8d        ", p.qstacksize);
    std::printf("mstacksize (m,m1)  : %8d\r\n", p.mstacksize);
    std::printf("istacksize (i)     : %8d        ", p.istacksize);
    std::printf("base               : %8d\r\n", p.base);
    std::printf("memceiling (MB)    : %8d\r\n", p.memceiling);
    std::printf("scalar format      : %s\r\n", p.formated ? "fixformat" : "varformat");
    std::printf("beta_count_only    : %s\r\n", on_off(p.beta_count));
    std::printf("errorflag          : %s\r\n", on_off(p.errorflag));
    std::printf("errormessage       : %.*s\r\n", ERRMES_SIZE,
                p.errorflag ? p.errmes : "none");
    if (p.debug_info & DEBUG_STOP_AT_IRREDUCIBLE)
        std::printf("Stop at irreducible expressions\r\n");
    if (p.debug_info & DEBUG_STOP_AT_STOP)
        std::printf("Stop at STOP-expression\r\n");
    if (p.debug_info & DEBUG_STOP_OCCURRED)
        std::printf("STOP occurred\r\n");
    if (p.debug_info & DEBUG_ERROR_OCCURRED)
        std::printf("ERROR occurred\r\n");
    std::printf("\r\n");
    proc_time();
}

void vers_msg()
{
    char text[64];
    std::snprintf(text, sizeof text, "QRM %s %s- Version", QRM_VERSION, EDITION_NAME);
    message(MSG_ROW, TEXT_COL, text);
}

int chgdm(int bit, const char *text)
{
    edword pos = topof(&AADR);
    // An empty address passes. Otherwise the low byte must be 0 and there must be no second entry:
    // 0x0200 alone passes, 0x0201 is refused.
    if (pos && ((pos & 0xFF) || second(&AADR))) {
        message(MSG_ROW, TEXT_COL, "Can't switch at this position");
        return -1;
    }
    int value = on_off_value(text);
    // A text that is neither on nor off changes nothing, yet the state is still shown and the
    // answer is 0, so such a call works as a query.
    if (value >= 0) {
        small = value ? (small | bit) : (small & ~bit);
        redraw_expression();
    }
    // Finds the message by bit number: bit 4 is 1 << 2 and picks "show goal is %s". A mask of
    // several bits would match no entry and show no message.
    for (int k = 0; k < 8; ++k)
        if (bit == 1 << k) {
            char state[64];
            std::snprintf(state, sizeof state, smallmsgtb[k], on_off(small & bit));
            message(MSG_ROW, TEXT_COL, state);
        }
    return 0;
}
