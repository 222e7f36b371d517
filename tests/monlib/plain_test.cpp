/* Every plain conversion against the operands it must hand to the
   conversion step, with the base and with the alternative currency
   working, under both rate conventions.  The rates and decimals differ so
   that a wrong rate, a wrong decimals field or the wrong convention shows
   in the result; the test checks that the fixture really tells them apart. */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "monlib/conversoes.h"
#include "monlib.h"
#include "monlib_report.h"

namespace {

/* Where a rate comes from. */
enum Rate { Cambio, CmbMBase, CmbMAlt };
/* Where a number of decimals comes from. */
enum Dec { CasasMBase, CasasIvaMBase, CasasPrecUnitMBase, CasasMAlt, CasasIvaMAlt, CasasPrecUnitMAlt, ArredMEsp };

constexpr double kRates[] = {0.7, 1936.27, 200.482};
constexpr int16_t kDecimals[] = {2, 1, 4, 0, 3, 5, 6};
constexpr double kValor = 195.5948173;

struct Operands {
    Rate s, t;
    Dec d;
};

using Plain1 = double(UFAPI *)(double);
using Plain3 = double(UFAPI *)(double, double, int32_t);
using Plain4 = double(UFAPI *)(double, double, int32_t, int32_t);

struct Case {
    const char *name;
    Plain1 f1;
    Plain3 f3;
    Plain4 f4;
    Operands base_working, alt_working;
};

double call(const Case &c) {
    constexpr int32_t kUem = 0x10001;  // no UEM flag but the base's counts
    if (c.f1) return c.f1(kValor);
    if (c.f3) return c.f3(kValor, kRates[Cambio], kUem);
    return c.f4(kValor, kRates[Cambio], kUem, kDecimals[ArredMEsp]);
}

double step(const Operands &o, int16_t uem) {
    return monlib::converte(kValor, kRates[o.s], kRates[o.t], kDecimals[o.d], uem);
}

uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }

#define F1(f) #f, f, nullptr, nullptr
#define F3(f) #f, nullptr, f, nullptr
#define F4(f) #f, nullptr, nullptr, f

const Case kCases[] = {
    // Fixed direction: the flag changes nothing.
    {F3(ConverteMOrigMBase), {Cambio, CmbMBase, CasasMBase}, {Cambio, CmbMBase, CasasMBase}},
    {F3(ConverteMOrigMBasePrecUnit), {Cambio, CmbMBase, CasasPrecUnitMBase}, {Cambio, CmbMBase, CasasPrecUnitMBase}},
    {F3(ConverteMOrigMAlt), {Cambio, CmbMAlt, CasasMAlt}, {Cambio, CmbMAlt, CasasMAlt}},
    {F4(ConverteMBaseMEsp), {CmbMBase, Cambio, ArredMEsp}, {CmbMBase, Cambio, ArredMEsp}},
    {F1(ConverteMBaseMAlt), {CmbMBase, CmbMAlt, CasasMAlt}, {CmbMBase, CmbMAlt, CasasMAlt}},
    {F1(ConverteMAltMBase), {CmbMAlt, CmbMBase, CasasMBase}, {CmbMAlt, CmbMBase, CasasMBase}},
    {F3(ConverteIvaMOrigMBase), {Cambio, CmbMBase, CasasIvaMBase}, {Cambio, CmbMBase, CasasIvaMBase}},
    {F3(ConverteIvaMOrigMAlt), {Cambio, CmbMAlt, CasasIvaMAlt}, {Cambio, CmbMAlt, CasasIvaMAlt}},
    {F4(ConverteIvaMBaseMEsp), {CmbMBase, Cambio, ArredMEsp}, {CmbMBase, Cambio, ArredMEsp}},
    {F1(ConverteIvaMBaseMAlt), {CmbMBase, CmbMAlt, CasasIvaMAlt}, {CmbMBase, CmbMAlt, CasasIvaMAlt}},
    {F1(ConverteIvaMAltMBase), {CmbMAlt, CmbMBase, CasasIvaMBase}, {CmbMAlt, CmbMBase, CasasIvaMBase}},
    // Direction chosen by the working currency.
    {F3(ConverteMOrigMTrb), {Cambio, CmbMBase, CasasMBase}, {Cambio, CmbMAlt, CasasMAlt}},
    {F3(ConverteMOrigMTrbPrecUnit), {Cambio, CmbMBase, CasasPrecUnitMBase}, {Cambio, CmbMAlt, CasasPrecUnitMAlt}},
    {F1(ConverteMBaseMTrb), {CmbMBase, CmbMBase, CasasMBase}, {CmbMBase, CmbMAlt, CasasMAlt}},
    {F1(ConverteMBaseMTrbPrecUnit), {CmbMBase, CmbMBase, CasasPrecUnitMBase}, {CmbMBase, CmbMAlt, CasasPrecUnitMAlt}},
    {F1(ConverteMAltMTrb), {CmbMAlt, CmbMBase, CasasMBase}, {CmbMAlt, CmbMAlt, CasasMAlt}},
    {F1(ConverteMTrbMBase), {CmbMBase, CmbMBase, CasasMBase}, {CmbMAlt, CmbMBase, CasasMBase}},
    {F1(ConverteMTrbMAlt), {CmbMBase, CmbMAlt, CasasMAlt}, {CmbMAlt, CmbMAlt, CasasMAlt}},
    {F3(ConverteIvaMOrigMTrb), {Cambio, CmbMBase, CasasIvaMBase}, {Cambio, CmbMAlt, CasasIvaMAlt}},
    {F1(ConverteIvaMBaseMTrb), {CmbMBase, CmbMBase, CasasIvaMBase}, {CmbMBase, CmbMAlt, CasasIvaMAlt}},
    {F1(ConverteIvaMAltMTrb), {CmbMAlt, CmbMBase, CasasIvaMBase}, {CmbMAlt, CmbMAlt, CasasIvaMAlt}},
    {F1(ConverteIvaMTrbMBase), {CmbMBase, CmbMBase, CasasIvaMBase}, {CmbMAlt, CmbMBase, CasasIvaMBase}},
    {F1(ConverteIvaMTrbMAlt), {CmbMBase, CmbMAlt, CasasIvaMAlt}, {CmbMAlt, CmbMAlt, CasasIvaMAlt}},
};

void set_up(int32_t mbase_uem) {
    InicializaMoedasExt("BASE", mbase_uem, kRates[CmbMBase], kDecimals[CasasMBase], kDecimals[CasasIvaMBase], "ALT", 0,
                        kRates[CmbMAlt], kDecimals[CasasMAlt], kDecimals[CasasIvaMAlt], kDecimals[CasasPrecUnitMBase],
                        kDecimals[CasasPrecUnitMAlt]);
}

/* Operands that must give the same result: the same ones, or a currency
   converted into itself whatever its rate. */
bool equivalent(const Operands &a, const Operands &b) {
    if (a.d != b.d) return false;
    return (a.s == b.s && a.t == b.t) || (a.s == a.t && b.s == b.t);
}

TEST(Operands, FixtureTellsEveryWrongOperandApart) {
    for (const int16_t uem : {int16_t{0}, int16_t{1}})
        for (const Case &c : kCases)
            for (const Operands &o : {c.base_working, c.alt_working}) {
                const double expected = step(o, uem);
                if (o.s != o.t) {
                    EXPECT_NE(bits(expected), bits(step(o, uem == 0 ? 1 : 0)))
                        << c.name << ": the other convention gives the same";
                }
                for (const Rate s : {Cambio, CmbMBase, CmbMAlt})
                    for (const Rate t : {Cambio, CmbMBase, CmbMAlt})
                        for (int d = CasasMBase; d <= ArredMEsp; ++d) {
                            const Operands other{s, t, static_cast<Dec>(d)};
                            if (equivalent(o, other)) continue;
                            EXPECT_NE(bits(expected), bits(step(other, uem)))
                                << c.name << ": operands " << s << t << d << " give the same";
                        }
            }
}

TEST(Operands, EveryConversionBothWorkingCurrenciesBothConventions) {
    for (const int32_t uem : {0, 1, 0x10000 /* low 16 bits 0 */, -1})
        for (const int32_t working : {0, 1, 7}) {
            set_up(uem);
            SetMoedaVisualizacao(working);
            for (const Case &c : kCases) {
                const Operands &o = working == 0 ? c.base_working : c.alt_working;
                EXPECT_EQ(bits(call(c)), bits(step(o, frame::low16(uem))))
                    << c.name << " uem=" << uem << " working=" << working;
            }
        }
}

/* Figures worked by hand, as a check on the operand table itself. */
TEST(Operands, WorkedFigures) {
    // Base 1 (UEM), alternative 200.482 with no decimals.
    InicializaMoedas("EUR", 1, 1.0, 2, 2, "PTE", 0, 200.482, 0, 0);
    EXPECT_EQ(ConverteMBaseMAlt(2.5), 501.0);
    EXPECT_EQ(ConverteMAltMBase(501.205), 2.5);
    EXPECT_EQ(ConverteMAltMBase(ConverteMBaseMAlt(2.5)), 2.5);
    EXPECT_EQ(ConverteMBaseMTrb(2.345), 2.35);  // rounded, not converted
    EXPECT_EQ(ConverteMTrbMBase(2.345), 2.35);
    SetMoedaVisualizacao(1);
    EXPECT_EQ(ConverteMBaseMTrb(2.5), 501.0);
    EXPECT_EQ(ConverteMTrbMBase(501.205), 2.5);  // to CasasMBase, not CasasMAlt
    EXPECT_EQ(ConverteMAltMTrb(501.205), 501.0);

    // Equal rates, alternative to 2 decimals.
    InicializaMoedas("A", 1, 1.0, 2, 2, "B", 1, 1.0, 2, 2);
    const double in[] = {1.005, -2.345, 1.00499, 1.00498};
    const double out[] = {1.01, -2.35, 1.01, 1.0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bits(ConverteMBaseMAlt(in[i])), bits(out[i])) << in[i];
    EXPECT_EQ(ConverteMBaseMEsp(12345, 1.0, 0, -2), 12300.0);
    EXPECT_EQ(ConverteMBaseMEsp(12345, 1.0, 0, 0xFFFE), 12300.0);  // low 16 bits: -2

    // A zero rate in the call or in the settings.
    InicializaMoedas("A", 1, 4.0, 2, 2, "B", 1, 0.0, 2, 2);
    EXPECT_EQ(ConverteMOrigMBase(1e6, 0.0, 1), 0.0);
    EXPECT_EQ(ConverteMOrigMAlt(1e6, 2.0, 1), 0.0);
    EXPECT_EQ(ConverteMBaseMAlt(1e6), 0.0);
    EXPECT_EQ(ConverteMOrigMBase(100, 2.0, 0), 200.0);
    InicializaMoedas("A", 1, 0.0, 2, 2, "B", 1, 0.0, 2, 2);
    EXPECT_EQ(ConverteMBaseMTrb(5.0), 0.0);  // no conversion needed, still 0

    // The original and specific currencies' UEM flags change nothing.
    InicializaMoedas("A", 1, 1.0, 2, 2, "B", 0, 1.0, 2, 2);
    EXPECT_EQ(ConverteMOrigMEsp(100, 2, 0, 4, 0, 2), 200.0);
    EXPECT_EQ(ConverteMOrigMEsp(100, 2, 1, 4, 1, 2), 200.0);
    InicializaMoedas("A", 0, 1.0, 2, 2, "B", 1, 1.0, 2, 2);
    EXPECT_EQ(ConverteMOrigMEsp(100, 2, 1, 4, 1, 2), 50.0);
    EXPECT_EQ(ConverteMOrigMEsp(100, 2, 0, 4, 0, 0x10002), 50.0);
}

}  // namespace
