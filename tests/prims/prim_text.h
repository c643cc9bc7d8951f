// Test helpers for primitive applications: the words of the primitive functions by name, an
// application builder in the assembler's notation (arguments last-first, the function last),
// and a unit that reduces such texts and names the function words of its results.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "../reduce/request.h"

namespace primtext {

// The function words the tests use, written out independently of the unit's tables.
inline const std::map<std::string, uint32_t> &words()
{
    static const std::map<std::string, uint32_t> w = {
        {"plus", 0x00010021}, {"minus", 0x00020021}, {"mult", 0x00030021}, {"div", 0x00040021},
        {"mod", 0x00050021},  {"or", 0x00060021},    {"and", 0x00070021},  {"xor", 0x00080021},
        {"eq", 0x00090021},   {"ne", 0x000A0021},    {"lt", 0x000B0021},   {"le", 0x000C0021},
        {"gt", 0x000D0021},   {"ge", 0x000E0021},    {"max", 0x000F0021},  {"min", 0x00100021},
        {"not", 0x00110011},  {"abs", 0x00120011},   {"trunc", 0x00130011}, {"floor", 0x00140011},
        {"ceil", 0x00150011}, {"frac", 0x00160011},  {"ip", 0x00180021},   {"f_eq", 0x00330021},
        {"f_ne", 0x00340021}, {"neg", 0x00350011},   {"rank", 0x001B0011}, {"filter", 0x00250021},
        {"lgen", 0x003E0031}, {"unify", 0x003F0021}, {"cons", 0x004E0021},
        {"empty", 0x00170011}, {"class", 0x00190011}, {"type", 0x001A0011}, {"dim", 0x001C0021},
        {"transpose", 0x001D0011}, {"cut", 0x001E0031}, {"transform", 0x001F0011},
        {"rotate", 0x00200031}, {"select", 0x00210031}, {"replace", 0x00220041},
        {"mreplace_c", 0x00230031}, {"mreplace_r", 0x00240031}, {"unite", 0x00260031},
        {"vcut", 0x00360021}, {"vrotate", 0x00370021}, {"vselect", 0x00380021},
        {"vreplace", 0x00390031}, {"vunite", 0x003A0021}, {"vdim", 0x003B0011},
        {"mdim", 0x003C0021}, {"substr", 0x003D0031}, {"lcut", 0x00460021},
        {"lselect", 0x00470021}, {"lrotate", 0x00480021}, {"lunite", 0x00490021},
        {"lreplace", 0x004A0031}, {"reverse", 0x004B0011}, {"ltransform", 0x004C0031},
        {"ldim", 0x004D0011}, {"mcut", 0x00550031}, {"mselect", 0x00560031},
        {"mrotate", 0x00570031}, {"munite", 0x00580031}, {"mreplace", 0x00590041},
        {"repstr", 0x005A0041},
        {"sin", 0x00500011},  {"cos", 0x00510011},   {"tan", 0x00520011},  {"ln", 0x00530011},
        {"exp", 0x00540011},  {"vc_max", 0x00270011}, {"vc_min", 0x00280011},
        {"vc_plus", 0x00290011}, {"vc_minus", 0x002A0011}, {"vc_mult", 0x002B0011},
        {"vc_div", 0x002C0011}, {"c_max", 0x002D0021}, {"c_min", 0x002E0021},
        {"c_plus", 0x002F0021}, {"c_minus", 0x00300021}, {"c_mult", 0x00310021},
        {"c_div", 0x00320021}, {"to_vect", 0x00400011}, {"to_tvect", 0x00410011},
        {"to_mat", 0x00420011}, {"to_scal", 0x00430011}, {"to_list", 0x005B0011},
        {"to_field", 0x005C0011}, {"mkstring", 0x005E0011}};
    return w;
}

inline std::string hex(uint32_t w)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%08x", w);
    return buf;
}

// Replaces every $name token by the raw word of that function.
inline std::string expand(const std::string &text)
{
    std::istringstream in(text);
    std::string tok, out;
    while (in >> tok) {
        if (tok[0] == '$' && words().count(tok.substr(1)))
            tok = hex(words().at(tok.substr(1)));
        out += (out.empty() ? "" : " ") + tok;
    }
    return out;
}

// Replaces raw function words in a result text by $name.
inline std::string name_functions(const std::string &text)
{
    std::istringstream in(text);
    std::string tok, out;
    while (in >> tok) {
        for (auto &[name, w] : words())
            if (tok == hex(w) || tok == "$" + name)
                tok = "$" + name;
        out += (out.empty() ? "" : " ") + tok;
    }
    return out;
}

// The text an unreduced expression comes back as: characters as letters, functions by name.
inline std::string as_sent(const std::string &text)
{
    return name_functions(asmtext::disassemble(asmtext::assemble(expand(text))));
}

// "f a b" in the assembler's order: ap3 b a f.
inline std::string app(const std::string &f, const std::vector<std::string> &args)
{
    std::string out = "ap" + std::to_string(args.size() + 1);
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        out += " " + *it;
    return out + " " + f;
}

// A string of plain characters: str("ab") is "str2 #00610014 #00620014", str("") nilstring.
inline std::string str(const std::string &letters)
{
    if (letters.empty())
        return "nilstring";
    std::string out = "str" + std::to_string(letters.size());
    for (char c : letters)
        out += " " + hex((uint32_t(uint8_t(c)) << 16) | 0x14);
    return out;
}

inline std::string app(const std::string &f, const std::string &a) { return app(f, std::vector<std::string>{a}); }
inline std::string app(const std::string &f, const std::string &a, const std::string &b)
{
    return app(f, std::vector<std::string>{a, b});
}
inline std::string app(const std::string &f, const std::string &a, const std::string &b, const std::string &c)
{
    return app(f, std::vector<std::string>{a, b, c});
}
inline std::string app(const std::string &f, const std::string &a, const std::string &b, const std::string &c,
                       const std::string &d)
{
    return app(f, std::vector<std::string>{a, b, c, d});
}

} // namespace primtext

// A unit with the number format of a test: fixed format (scalars) or variable (digit numbers).
struct PrimUnit : Unit {
    explicit PrimUnit(int32_t formated, int32_t truncation = 5, int32_t div_precision = 5)
    {
        parms.formated = formated;
        parms.truncation = truncation;
        parms.div_precision = div_precision;
    }

    Answer reduce_text(const std::string &text, int32_t budget = 999999)
    {
        Answer a = run(primtext::expand(text), budget);
        a.text = primtext::name_functions(a.text);
        return a;
    }
};

// A primitive application and the text it reduces to; an empty result: it stays as sent.
struct PrimCase {
    std::string expr;
    std::string result;
};

// How check_prim_cases runs and reads the cases.
struct PrimCheck {
    int32_t formated = 1;           // number format of the unit
    bool result_as_sent = false;    // compare with as_sent(result) rather than result itself
    bool one_step = false;          // a reduced case counts exactly one step
};

// Reduces every case in one unit: a case with a result answers that text, one without comes
// back as sent and counts no step; no case is an error and each leaves a sound heap.
inline void check_prim_cases(const std::vector<PrimCase> &cases, PrimCheck how = {})
{
    PrimUnit unit(how.formated);
    for (const PrimCase &c : cases) {
        SCOPED_TRACE(c.expr);
        Answer a = unit.reduce_text(c.expr);
        ASSERT_EQ(a.errorflag, 0) << a.errmes;
        if (c.result.empty()) {
            EXPECT_EQ(a.text, primtext::as_sent(c.expr));
            EXPECT_EQ(a.steps, 0);
        } else {
            EXPECT_EQ(a.text, how.result_as_sent ? primtext::as_sent(c.result) : c.result);
            if (how.one_step) {
                EXPECT_EQ(a.steps, 1);
            }
        }
        EXPECT_EQ(heap_check(), "");
    }
}

// Cases whose reduced results count one step each, compared as the unit writes them back.
inline void check_one_step(const std::vector<PrimCase> &cases, int32_t formated = 1)
{
    check_prim_cases(cases, {.formated = formated, .result_as_sent = true, .one_step = true});
}
