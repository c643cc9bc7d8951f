// Test-only assembler for reduction words: a compact text in prefix order becomes the word
// sequence the editor's translator sends, and a result buffer becomes text again.
// Tokens: ap3 sap2 sub3 lrec3 list2 str1 cond snap2 prot comment (constructor + arity),
// names (letters), numbers 12 / ~3 (number texts), true false nil nilstring end, $plus-style
// primitive words, #0x... raw words. An edit field is written as ap2'01.
#pragma once
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace asmtext {

// Read in both directions: constructor_token looks up the name, disassemble searches for the code.
// Names and codes must therefore both stay unique, and each code needs bit 3 set, by which
// disassemble recognises a constructor.
inline const std::map<std::string, uint32_t> &constructor_codes()
{
    static const std::map<std::string, uint32_t> codes = {
        {"ap", 0x08},   {"sap", 0x09},   {"sub", 0x38},   {"lrec", 0x98},
        {"list", 0x68}, {"str", 0x0E},   {"cond", 0x6C},  {"snap", 0x18},
        {"prot", 0x1C}, {"comment", 0x6E}, {"case", 0x88}, {"when", 0xEC},
        {"otherwise", 0xDC}};
    return codes;
}

// Bits 5 to 15 must be zero in each entry, since disassemble clears them in a word before
// comparing. A constant that carries an edit field is thus still found, but printed without it.
inline const std::map<std::string, uint32_t> &constant_words()
{
    static const std::map<std::string, uint32_t> words = {
        {"true", 0x02050003},  {"false", 0x01050003}, {"nil", 0x02010003},
        {"nilstring", 0x06010003}, {"end", 0x05050003}, {"bottom", 0x04000003}};
    return words;
}

// Compared as whole words. A $ name that is not listed here makes assemble throw, because it can't
// pass as a constructor or an atom.
inline const std::map<std::string, uint32_t> &primitive_words()
{
    static const std::map<std::string, uint32_t> words = {
        {"$plus", 0x00010021}, {"$minus", 0x00020021}, {"$mult", 0x00030021},
        {"$eq", 0x00090021},   {"$lt", 0x000B0021},    {"$not", 0x00110011},
        {"$rank", 0x001B0011}, {"$filter", 0x00250021}};
    return words;
}

// Appends the character words of one atom: letters (kind 0) or number-text characters (kind 2).
inline void append_atom(std::vector<uint32_t> &out, const std::string &text, uint32_t kind)
{
    for (size_t i = 0; i < text.size(); ++i) {
        // The character sits in bits 16 to 23. The cast to uint8_t keeps a negative char from
        // spreading ones into the upper bits.
        uint32_t w = (uint32_t(uint8_t(text[i])) << 16) | 0x4 | kind;
        // Bit 0 says that another character follows. So ab becomes 0x00610005 0x00620004, and the
        // clear bit in the last word keeps neighbouring atoms apart.
        if (i + 1 < text.size())
            w |= 1;
        out.push_back(w);
    }
}

// Splits a token into name, arity and edit field. For example list4'68 gives arity 4, edit 0x68
// and code 0x68, together 0x00046868. On false, word is left unset and the caller tries the token
// as an atom.
inline bool constructor_token(const std::string &tok, uint32_t &word)
{
    size_t cut = tok.find('\'');
    std::string head = tok.substr(0, cut);
    // Read as hexadecimal. It must stay within two digits, or it would run into the arity above
    // it.
    uint32_t edit = cut == std::string::npos ? 0 : uint32_t(std::stoul(tok.substr(cut + 1), nullptr, 16));
    size_t digits = head.size();
    while (digits > 0 && std::isdigit(uint8_t(head[digits - 1])))
        --digits;
    std::string name = head.substr(0, digits);
    auto it = constructor_codes().find(name);
    uint32_t arity;
    if (name == "cond")
        arity = 2;
    else if (name == "prot")
        arity = 1;
    else if (name == "comment")
        arity = 2;
    else if (digits == head.size())
        return false;
    else
        arity = uint32_t(std::stoul(head.substr(digits)));
    // Tested only after the arity is worked out, so a name such as x1 gets this far and is then
    // turned down, to become an atom.
    if (it == constructor_codes().end())
        return false;
    // An explicit number overrides the default arity, so cond3 has arity 3 while plain cond has 2.
    if (digits != head.size() && (name == "cond" || name == "prot" || name == "comment"))
        arity = uint32_t(std::stoul(head.substr(digits)));
    word = (arity << 16) | (edit << 8) | it->second;
    return true;
}

// Assembles the text into words in transfer-buffer order (word 0 first).
inline std::vector<uint32_t> assemble(const std::string &text)
{
    std::vector<uint32_t> out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        uint32_t word;
        // The order of the tests matters: constants and constructors also start with a letter and
        // would otherwise be taken for atoms. As a result no atom can be called true or ap2.
        if (auto c = constant_words().find(tok); c != constant_words().end())
            out.push_back(c->second);
        else if (auto p = primitive_words().find(tok); p != primitive_words().end())
            out.push_back(p->second);
        else if (tok.rfind("#", 0) == 0)
            out.push_back(uint32_t(std::stoul(tok.substr(1), nullptr, 16)));
        else if (std::isdigit(uint8_t(tok[0])) || tok[0] == '~') {
            bool negative = tok[0] == '~';
            std::string digits = negative ? tok.substr(1) : tok;
            // Number texts always carry a point, so 12 is sent as the sign word followed by the
            // characters 1, 2 and the point.
            if (digits.find('.') == std::string::npos)
                digits += '.';
            out.push_back(negative ? 0x0001003C : 0x0001002C);
            append_atom(out, digits, 2);
        } else if (constructor_token(tok, word))
            out.push_back(word);
        else if (std::isalpha(uint8_t(tok[0])) || tok[0] == '@')
            append_atom(out, tok, 0);
        else
            throw std::invalid_argument("asm: bad token " + tok);
    }
    return out;
}

// Writes words (prefix order, word 0 first) back as text in the same notation.
inline std::string disassemble(const std::vector<uint32_t> &words)
{
    std::string out;
    auto emit = [&out](const std::string &tok) {
        if (!out.empty())
            out += ' ';
        out += tok;
    };
    // The loops below advance i themselves over the characters that belong to a number or an atom.
    for (size_t i = 0; i < words.size(); ++i) {
        uint32_t w = words[i];
        if ((w & 0x8) != 0 && (w & 0xF) != 0) {
            uint32_t code = w & 0xFE;
            std::string name = code == 0x2C ? "plus" : code == 0x3C ? "minus" : "";
            // Compares the full low byte, because ap (0x08) and sap (0x09) differ only in bit 0,
            // which code has masked out.
            for (auto &[n, c] : constructor_codes())
                if (c == (w & 0xFF) && name.empty())
                    name = n;
            char buf[32];
            if (name.empty()) {
                // The raw form can be fed to assemble again, which reads # words as hexadecimal.
                std::snprintf(buf, sizeof buf, "#%08x", w);
                emit(buf);
                continue;
            }
            std::string tok = name;
            bool fixed = code == 0x6C || code == 0x1C || code == 0x2C || code == 0x3C || code == 0x6E;
            if (!fixed || (code == 0x6C && (w >> 16) != 2) || (code == 0x6E && (w >> 16) != 2))
                tok += std::to_string(w >> 16);
            if ((w & 0xFF00) != 0) {
                std::snprintf(buf, sizeof buf, "'%02x", (w >> 8) & 0xFF);
                tok += buf;
            }
            if (code == 0x2C || code == 0x3C) {
                std::string digits = code == 0x3C ? "~" : "";
                // Takes number-text characters only; letters have bit 1 clear and end the loop, as
                // does a character whose bit 0 is clear.
                while (i + 1 < words.size() && (words[i + 1] & 0xE) == 0x6) {
                    digits += char((words[++i] >> 16) & 0xFF);
                    if ((words[i] & 1) == 0)
                        break;
                }
                // Undoes the point added by assemble: 12. is printed as 12, while 2.5 stays as it
                // is.
                if (!digits.empty() && digits.back() == '.')
                    digits.pop_back();
                emit(digits);
                continue;
            }
            emit(tok);
        } else if ((w & 0xC) == 0x4 && (w & 0xF) != 0) {
            std::string atom;
            atom += char((w >> 16) & 0xFF);
            // The bound on i ends an atom at the end of the buffer even if its last word announces
            // another character.
            while ((words[i] & 1) != 0 && i + 1 < words.size())
                atom += char((words[++i] >> 16) & 0xFF);
            emit(atom);
        } else {
            std::string tok;
            for (auto &[n, c] : constant_words())
                if (c == (w & ~0xFFE0u))
                    tok = n;
            for (auto &[n, p] : primitive_words())
                if (p == w)
                    tok = n;
            if (tok.empty()) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "#%08x", w);
                tok = buf;
            }
            emit(tok);
        }
    }
    return out;
}

} // namespace asmtext
