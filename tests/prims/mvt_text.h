// Texts of matrices, vectors and transposed vectors in the assembler's notation, as the unit
// reads and writes them: the constructor, the element-type constant and one list per row (a
// transposed vector: one list holding its column).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace mvttext {

const std::string NUM = "#04030003";
const std::string BOOLS = "#01030003";
const std::string STRS = "#05030003";
const std::string MATS = "#09030003";
const std::string E_MAT = "#03010003";
const std::string E_VECT = "#04010003";
const std::string E_TVECT = "#05010003";

inline std::string row(const std::vector<std::string> &elements)
{
    std::string out = "list" + std::to_string(elements.size());
    for (const std::string &e : elements)
        out += " " + e;
    return out;
}

inline std::string vec(const std::string &type, const std::vector<std::string> &elements)
{
    return "#0002008c " + type + " " + row(elements);
}

inline std::string tvec(const std::string &type, const std::vector<std::string> &elements)
{
    return "#0002009c " + type + " " + row(elements);
}

inline std::string mat(const std::string &type, const std::vector<std::vector<std::string>> &rows)
{
    char head[16];
    std::snprintf(head, sizeof head, "#%04zx0078", rows.size() + 1);
    std::string out = std::string(head) + " " + type;
    for (const auto &r : rows)
        out += " " + row(r);
    return out;
}

} // namespace mvttext
