// Programs in stack form that more than one benchmark runs: a list of numbers, and the sum of a
// list by a case with an accumulator (each element one match and one tail call).
#pragma once
#include <string>

// The numbers 1 .. n as one list.
inline std::string number_list(int n)
{
    std::string list = "list" + std::to_string(n);
    for (int i = 1; i <= n; ++i)
        list += " " + std::to_string(i);
    return list;
}

// def sum [ l, a ] = ap case when nil do a, when < x, as ... t > do sum [ t, ( a + x ) ] end
// to [ l ] in sum [ numbers, 0 ]
inline std::string list_sum(const std::string &numbers)
{
    return "lrec3 list1 sum list1 sub3 l a ap2 l case3 when3 nil true a "
           "when3 list2 x #000200a8 #07050003 t true ap3 ap3 x a $plus t sum end ap3 0 " +
           numbers + " sum";
}
