// Every construct survives the way to the reduction unit and back unchanged: typed editor
// words -> reduction words -> (the unit, with no step allowed, where it takes the construct)
// -> editor words, compared with the typed words without their marks.
#include "transl/transl_fixture.h"

namespace {

struct Trip {
    const char *typed;
    bool unit;      // the reduction unit takes it
};

// Comparison is word for word, so a row has to be typed in the form the way back builds; an
// equivalent spelling that comes back as another construct would fail.
const Trip TRIPS[] = {
    {"ap sub [ X, Y ] in ( X + Y ) to [ 1, 2 ]", true},
    {"F [ 1, 2 ]", true},
    {"plus(1, 2)", true},
    {"abs(A)", true},
    {"mcut(A, 1, 2)", true},
    {"replace(A, 1, 2, 3)", true},
    {"( A plus 2 )", true},
    {"if T then 1 else 2", true},
    {"dot A . B", true},
    {"let X = 1, Y = 2 in ( X + Y )", true},
    {"letpar X = 1 in X", true},
    {"letp X = 1 in X", true},
    {"alloc X = 1, Y = 2 in < X, Y >", true},
    {"case_c when < X, Y > do X, when 1 do s_case when 2 guard true do 3 end otherwise 4 end", true},
    {"def F [ X ] = X, G [ ] = 1 in F [ G ]", true},
    {"def &from A import [ B, C ] in B", true},
    {"case when ( X, Y ) guard true do X, when ( Y, X ) guard true do Y otherwise 1 end", true},
    {"switch when X guard true do 1 end", true},
    {"case_f when X guard true do 1 otherwise 2 end", true},
    {"case_e when X guard true do 1 otherwise 2 end", true},
    {"caserec F when X guard true do 1 otherwise 2 end", true},
    {"caserec_f F when X guard true do 1 otherwise 2 end", true},
    {"caserec_e F when X guard true do 1 otherwise 2 end", true},
    {"case when as < X > Y guard true do 1, when list X Y guard true do 2 end", true},
    {"case when <( X ) Y guard true do 1 end", true},
    {"case when '\"as\".*\"X\"` guard true do X, when '\"Y\"` guard true do Y end", true},
    {"match X 1 2 3", true},
    {"'a\"%b\"#c\"@d\"'e\"`f\"\\g\"\"'h``", true},
    {"F{1, 2}", true},
    {"F{ }", true},
    {"vect< 1, 2 >", true},
    {"bvect< false >", true},
    {"svect< 'a` >", true},
    {"tvect< 1 >", true},
    {"btvect< true >", true},
    {"stvect< 'a` >", true},
    {"mat < 1, 2 >, < 3, 4 >.", true},
    {"bmat < true >.", true},
    {"smat < 'a` >.", true},
    {"mmat < mat < 1 >. >.", true},
    {"\\\\X", true},
    {"[. X ]. X", true},
    {"head(L)", true},
    {"tail(L)", true},
    {"dis$on[ 1, 2, 3, 4 ]", true},
    {"map$[ 1, 2 ]", true},
    {"map$_[ 1, 2 ]", true},
    {"one$of[ 1 ]", true},
    {"success$[ 1 ]", true},
    {"12.5", true},
    {"~7", true},
    {"< 1, nil, true, emptyset >", true},
    {"/* 'c` */ 1", true},
};

class RoundTrip : public trfix::Transl {};

// The fixture is set up once for the whole table, so rows share E and R; translate empties R and
// back empties E before filling them.
TEST_F(RoundTrip, EveryConstructComesBackUnchanged)
{
    for (const Trip &t : TRIPS) {
        // Taken before translate, because tored removes the expression from E.
        std::vector<edword> typed_words = typed(t.typed);
        EXPECT_EQ(translate(t.typed), TR_OK) << t.typed;
        // Copied before back, because fromred takes the words off R and the unit needs them
        // afterwards.
        std::vector<edword> sent = trfix::words_of(&R);
        EXPECT_EQ(trfix::hex(back()), trfix::hex(typed_words)) << t.typed;
        if (!t.unit)
            continue;
        std::string errmes;
        // With a budget of 0 the unit may not reduce, so plus(1, 2) has to return as the same
        // application and not as 3.
        std::vector<edword> result = trfix::reduced(sent, 0, &errmes);
        EXPECT_EQ(errmes, "") << t.typed;
        clearstack(&R);
        // push_words pushes from the last word to the first, which leaves the leading constructor
        // on top of R, where fromred starts reading.
        trfix::push_words(&R, result);
        // Also shows whether the unit kept the construct marks: a let that lost its mark 0A would
        // come back as ap sub [ X, Y ] in ( X + Y ) to [ 1, 2 ].
        EXPECT_EQ(trfix::hex(back()), trfix::hex(typed_words)) << t.typed << " through the unit";
    }
}

} // namespace
