// velmor-syntax-files VIM NANORC: writes the Vim syntax file and the nanorc of programs written
// as text from the syntax table kwtb and the reserved words: the names of the predefined
// functions, the constants and the words of the constructs, numbers (`~` for the sign) and
// strings (from ' to a backquote, nested) and comments (`/* ... */`).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "syntax/syntax.h"

namespace {

using Words = std::set<std::string>;

struct Vocabulary {
    Words keywords;     // the words of constructs and the other reserved words
    Words constants;    // constant atoms
    Words functions;    // predefined functions and interactions
};

bool isword(const std::string &w)
{
    if (w.empty() || !isletter(static_cast<unsigned char>(w[0])))
        return false;
    for (char c : w)
        if (!isletter(c) && !isdigitch(c) && c != '_' && c != '$')
            return false;
    return true;
}

// The literal words of a format: its printable text parted at blanks, line breaks, control
// bytes and hole escapes.
Words format_words(const char *fmt)
{
    Words words;
    std::string w;
    for (const char *p = fmt;; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c > ' ' && c < 0x7F) {
            w += static_cast<char>(c);
            continue;
        }
        if (isword(w))
            words.insert(w);
        w.clear();
        if (c == 0)
            break;
        if (c == static_cast<unsigned char>(FMT_HOLE))
            p += FMT_HOLE_LEN - 1;
    }
    return words;
}

Vocabulary vocabulary()
{
    Vocabulary v;
    for (int i = 0; i < kwtblen; ++i) {
        const kwrow &row = kwtb[i];
        Words words = format_words(row.fmt);
        if (isconstr(row.key))
            v.keywords.insert(words.begin(), words.end());
        else if (isfuncword(row.key))
            v.functions.insert(words.begin(), words.end());
        else
            v.constants.insert(words.begin(), words.end());
    }
    for (int i = 0; i < nkwrds; ++i)
        v.keywords.insert(kwrds[i]);
    for (const std::string &w : v.functions)
        v.constants.erase(w);
    for (const Words *other : {&v.functions, &v.constants})
        for (const std::string &w : *other)
            v.keywords.erase(w);
    return v;
}

// The word groups: their Vim syntax group, the highlight group it links to, their nano colour.
struct Group {
    Words Vocabulary::*words;
    const char *vim_group;
    const char *vim_link;
    const char *nano_colour;
};
constexpr Group GROUPS[] = {
    {&Vocabulary::keywords, "velmorKeyword", "Keyword", "brightcyan"},
    {&Vocabulary::constants, "velmorConstant", "Constant", "brightmagenta"},
    {&Vocabulary::functions, "velmorFunction", "Function", "brightblue"},
};

// `syntax keyword` lines of eight words.
void vim_keywords(std::ofstream &out, const char *group, const Words &words)
{
    int on_line = 0;
    for (const std::string &w : words) {
        if (on_line == 0)
            out << "syntax keyword " << group;
        out << ' ' << w;
        if (++on_line == 8) {
            out << '\n';
            on_line = 0;
        }
    }
    if (on_line != 0)
        out << '\n';
}

void write_vim(std::ofstream &out, const Vocabulary &v)
{
    out << "\" Vim syntax file for velmor programs written as text (.vel), as velmor-run reads\n"
           "\" them. Written by velmor-syntax-files from velmor's syntax table.\n"
           "if exists(\"b:current_syntax\")\n"
           "  finish\n"
           "endif\n"
           "syntax case match\n"
           "syntax iskeyword @,48-57,_,36\n";
    for (const Group &g : GROUPS)
        vim_keywords(out, g.vim_group, v.*g.words);
    out << "syntax match velmorNumber \"\\~\\=\\<\\d\\+\\%(\\.\\d\\+\\)\\=\\%(e\\~\\=\\d\\+\\)\\=\\>\"\n"
           "syntax match velmorEscape +\"[`'\"#@%\\\\]+ contained\n"
           "syntax region velmorString start=+'+ end=+`+ contains=velmorEscape,velmorString\n"
           "syntax region velmorComment start=+/\\*+ end=+\\*/+ contains=velmorString\n";
    for (const Group &g : GROUPS)
        out << "highlight default link " << g.vim_group << ' ' << g.vim_link << '\n';
    out << "highlight default link velmorNumber Number\n"
           "highlight default link velmorEscape SpecialChar\n"
           "highlight default link velmorString String\n"
           "highlight default link velmorComment Comment\n"
           "let b:current_syntax = \"velmor\"\n";
}

// A nano rule of whole words: \<(a|b|...)\>. Words with a `$` are left out: a word boundary
// cannot follow one.
void nano_words(std::ofstream &out, const char *colour, const Words &words)
{
    out << "color " << colour << " \"\\<(";
    const char *bar = "";
    for (const std::string &w : words)
        if (w.find('$') == std::string::npos) {
            out << bar << w;
            bar = "|";
        }
    out << ")\\>\"\n";
}

void write_nano(std::ofstream &out, const Vocabulary &v)
{
    out << "## nano syntax for velmor programs written as text (.vel), as velmor-run reads them.\n"
           "## Written by velmor-syntax-files from velmor's syntax table.\n"
           "syntax velmor \"\\.vel$\"\n"
           "comment \"/*|*/\"\n";
    for (const Group &g : GROUPS)
        nano_words(out, g.nano_colour, v.*g.words);
    out << "color yellow \"~?\\<[0-9]+(\\.[0-9]+)?(e~?[0-9]+)?\\>\"\n"
           "color green \"'[^`]*`\"\n"
           "color brightblack start=\"/\\*\" end=\"\\*/\"\n";
}

bool write(const char *path, void (*writer)(std::ofstream &, const Vocabulary &),
           const Vocabulary &v)
{
    std::filesystem::path file(path);
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file);
    writer(out, v);
    out.close();
    if (!out) {
        std::fprintf(stderr, "velmor-syntax-files: can't write %s\n", path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmor-syntax-files VIM-SYNTAX-FILE NANORC\n");
        return 2;
    }
    Vocabulary v = vocabulary();
    return write(argv[1], write_vim, v) && write(argv[2], write_nano, v) ? 0 : 1;
}
