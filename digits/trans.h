// Inside the transcendental functions: digit temporaries that give their reference up at the end
// of their scope, signed arithmetic on them, the working precision of a computation, the stopping
// rule of the series and the constants of the two groups (sin, cos, tan; ln, exp).
// A digit operation that finds no heap ends the request with "rbibfunc : Heap out of space".
#pragma once
#include <cstdint>

// Ends the request: the heap has no room for a number of the computation.
[[noreturn]] void trans_out_of_space();

// One reference to a digit number; the reference is given up when the Num goes out of scope,
// on every way out (a fatal end unwinds through it before the heap is laid out anew).
class Num {
public:
    Num() = default;
    explicit Num(uint32_t d);          // takes over the reference d; d == 0 ends the request
    static Num shared(uint32_t d);     // a further reference to d
    Num(const Num &other);
    Num(Num &&other) noexcept;
    Num &operator=(Num other) noexcept;
    ~Num();

    uint32_t get() const { return d_; }
    uint32_t take();                   // hands the reference over to the caller

private:
    uint32_t d_ = 0;
};

// Signed arithmetic at the current red.kept.prec and red.kept.prec_mult.
Num operator+(const Num &a, const Num &b);
Num operator-(const Num &a, const Num &b);
Num operator-(const Num &a);
Num operator*(const Num &a, const Num &b);
Num operator/(const Num &a, const Num &b);
bool operator<(const Num &a, const Num &b);
bool is_zero(const Num &a);
bool is_negative(const Num &a);

Num integer(int64_t v);                          // the digit number of v
Num decimal(const char *text, int32_t e10);      // text x 10^e10, an ordinary (not static) number
Num exact_sum(const Num &a, const Num &b);       // a + b of two positive numbers, never cut
Num exact_half(const Num &a);                    // a / 2 with one digit more than a
Num cut(const Num &a, int32_t digits);           // the top digits of a
bool to_int64(const Num &a, int64_t *v);         // an integer below 2^62 in magnitude
// The power of ten of a's first digit, floor(log10 |a|); 0 for zero.
int64_t decimal_exponent(const Num &a);

// The most decimal places a computation here works with (more than any number can hold), and
// decimals clamped to -MAX_PLACES .. MAX_PLACES, so that no sum of precisions can overflow.
constexpr int64_t MAX_PLACES = 5 * 65535;
int32_t places(int64_t decimals);

// Sets red.kept.prec for a computation of `decimals` decimal places (at least one) and red.kept.prec_mult one
// base digit above it.
void set_working_precision(int64_t decimals);

// What every digit computation of these functions saves and restores: red.kept.prec, red.kept.prec_mult and
// red.kept.digit_recycling, which is 0 while it runs (no operand is changed in place).
struct TransFrame {
    TransFrame();
    ~TransFrame();
    TransFrame(const TransFrame &) = delete;
    TransFrame &operator=(const TransFrame &) = delete;

    int32_t prec, prec_mult, recycling;
};

// The stopping rule of the series, for a running sum s and a next term t, both positive:
// t / s < tolerance, decided exactly as t < s x tolerance, without a division.
bool converged(const Num &t, const Num &s, const Num &tolerance);
// Between two steps of a long computation: the interrupt key ends the request.
void trans_step();

// The series (tolerance: the relative size of the last term kept).
Num sinfkt(const Num &y);                              // sin y, 0 <= y <= pi/2
Num lnfkt(const Num &x, const Num &tolerance);         // ln x, 0.707 <= x <= 1.414 or x = 2
Num expfkt(const Num &r);                              // e^r, 0 <= r < ln 2
Num pow2(Num p, int64_t n);                            // p x 2^n, n >= 0, by doubling
Num pi(int64_t decimals);                              // pi to decimals + 3 places, by Gauss

// The constants. inittrig and initexp make their group's small numbers once per heap and bring
// pi or ln 2 and the tolerance 10^-red.req.prec10 to the current red.req.prec10.
struct TransConstants {
    uint32_t two;                          // 2, made by whichever group comes first
    uint32_t six, n42, n5040, n11_factorial;   // the sine series: 6, 42, 5040, 11!
    uint32_t three, low_ln, high_ln;       // the logarithm: 3, 0.707, 1.414
    int64_t pi_places;        // decimals of red.heap.digPI that are right (< 0: no value yet)
    int32_t pi_prec10;        // the red.req.prec10 red.heap.digPI was made for
    int32_t ln2_prec10;       // the red.req.prec10 red.heap.digLN2 was made for
    int32_t rg_prec10;        // the red.req.prec10 red.heap.digRG was made for
};
extern TransConstants trans;

void inittrig();
void initexp();
// pi to at least `decimals` places: red.heap.digPI when it has them, else the stored text, else its series.
Num pi_to(int64_t decimals);
