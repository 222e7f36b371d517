/*
 * sumlib's text services with any input: the amount in words (the plain
 * export, its proxy and report twins) with any amount and currency names of
 * any length and bytes, the number text with any Number, and the EAN-13
 * text with codes of any length and bytes.
 *
 * Output buffers are exactly as large as the callers must make them (256
 * bytes for the amount in words, 17 for the bar-code text), so a sanitizer
 * sees any overrun.  Checked besides: the three paths to the same text agree
 * byte for byte; the wrappers write nothing exactly when the amount rounded
 * to cents is not above 0 or is above 999999999999.99, and otherwise what the
 * plain export writes for the rounded amount; a bar-code text is 16
 * characters with its guards in place exactly when the code has 12 or 13.
 */
#include <cstring>
#include <string>

#include "frame/rounding.h"
#include "fuzz/fuzz.h"

extern "C" int32_t UFAPI extenso(double valor, const char *moeda_int, const char *moeda_dec, char *out);
extern "C" const char *UFAPI CRUFLPROXY_ParaExtenso(double valor, const char *moeda_int, const char *moeda_dec);
extern "C" void UFAPI EAN13(const char *codigo, char *out);            // exported as _EAN13@8
extern "C" int32_t UFAPI EAN_Left(int32_t primeiro, int32_t posicao);  // exported as _EAN_Left@8
extern "C" const char *UFAPI CRUFLPROXY_CodBarrasEAN13(const char *codigo);

namespace {

using fuzz::Input;
using fuzz::Param;

constexpr std::size_t kWordsBuffer = 256;
constexpr std::size_t kBarCodeBuffer = 17;

std::unique_ptr<char[]> exact(const std::string &text) {
    std::unique_ptr<char[]> p(new char[text.size() + 1]);
    std::memcpy(p.get(), text.data(), text.size());
    p[text.size()] = 0;
    return p;
}

/* The text the plain export writes, from a buffer of exactly its size. */
std::string words(double amount, const char *whole, const char *cents) {
    std::unique_ptr<char[]> out(new char[kWordsBuffer]);
    std::memset(out.get(), 'x', kWordsBuffer);
    FUZZ_CHECK(extenso(amount, whole, cents, out.get()) == 1);
    const std::size_t n = strnlen(out.get(), kWordsBuffer);
    FUZZ_CHECK(n < kWordsBuffer);
    return std::string(out.get(), n);
}

void amount_in_words(Input &in) {
    const double number = in.number() * (in.flip() ? 100.0 : 1.0);
    const std::string whole = in.text(), cents = in.text();
    const auto whole_text = exact(whole), cents_text = exact(cents);
    const double amount = number / 100.0;

    const std::string plain = words(amount, whole_text.get(), cents_text.get());
    FUZZ_CHECK(!plain.empty() && plain.back() == '.');

    const char *proxy = CRUFLPROXY_ParaExtenso(amount, whole_text.get(), cents_text.get());
    FUZZ_CHECK(proxy != nullptr && strnlen(proxy, kWordsBuffer) < kWordsBuffer);
    const std::string held = proxy;

    Param p1, p2, p3;
    p1.number = number;
    p2.kind = p3.kind = fuzz::Type::String;
    p2.text = whole, p3.text = cents;
    const fuzz::Outcome report = fuzz::call(fuzz::row("CRWParaExtenso").function, {p1, p2, p3}, true, kWordsBuffer);
    FUZZ_CHECK(report.error == frame::kOk && report.text == held);

    const double rounded = frame::arredonda_a(amount, 2);
    if (rounded > 0 && rounded <= 999999999999.99) {
        FUZZ_CHECK(held == words(rounded, whole_text.get(), cents_text.get()));
    } else {
        FUZZ_CHECK(held.empty());
    }
    // The proxy's text stays while other functions run.
    words(amount, cents_text.get(), whole_text.get());
    CRUFLPROXY_CodBarrasEAN13(whole_text.get());
    FUZZ_CHECK(held == proxy);
}

void number_text(Input &in) {
    Param p;
    p.number = in.number() * (in.flip() ? 100.0 : 1.0);
    const fuzz::Outcome out = fuzz::call(fuzz::row("CRWParaTexto").function, {p}, true, 11);
    FUZZ_CHECK(out.error == frame::kOk);
    const double v = p.number / 100.0;
    uint32_t expected = 4294967295u;
    if (v > -1 && v < 4294967296.0) expected = v < 0 ? 0 : static_cast<uint32_t>(v);
    FUZZ_CHECK(out.text == std::to_string(expected));
}

void bar_code(Input &in) {
    std::string code = in.text();
    if (in.flip()) {  // mostly digits: the codes the font is for
        for (char &c : code) c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
    }
    const auto code_text = exact(code);
    const std::size_t length = std::strlen(code_text.get());

    std::unique_ptr<char[]> out(new char[kBarCodeBuffer]);
    std::memset(out.get(), 'x', kBarCodeBuffer);
    EAN13(code_text.get(), out.get());
    const std::size_t n = strnlen(out.get(), kBarCodeBuffer);
    FUZZ_CHECK(n < kBarCodeBuffer);
    const std::string text(out.get(), n);

    const char *proxy = CRUFLPROXY_CodBarrasEAN13(code_text.get());
    FUZZ_CHECK(proxy != nullptr && text == proxy);
    Param p;
    p.kind = fuzz::Type::String;
    p.text = code;
    const fuzz::Outcome report = fuzz::call(fuzz::row("CRWCodBarrasEAN13").function, {p}, true, kBarCodeBuffer);
    FUZZ_CHECK(report.error == frame::kOk && report.text == text);

    if (length != 12 && length != 13) {
        FUZZ_CHECK(text.empty());
        return;
    }
    // A character of the code that maps to a zero byte ends the text early;
    // a full text has its guards in place.
    FUZZ_CHECK(text.size() <= 16);
    if (text.size() == 16) {
        FUZZ_CHECK(text[1] == '<' && text[8] == '=' && text[15] == '<');
        const auto *c = reinterpret_cast<const unsigned char *>(code_text.get());
        FUZZ_CHECK(static_cast<unsigned char>(text[0]) == static_cast<unsigned char>(c[0] + 0x45));
        for (int i = 0; i < 5; ++i)
            FUZZ_CHECK(static_cast<unsigned char>(text[9 + i]) == static_cast<unsigned char>(c[7 + i] + 0x31));
        if (length == 13)
            FUZZ_CHECK(static_cast<unsigned char>(text[14]) == static_cast<unsigned char>('a' + (c[12] - '0')));
    }
}

void ean_left(Input &in) {
    const int32_t first = in.integer(), position = in.integer();
    const int32_t r = EAN_Left(first, position);
    FUZZ_CHECK(r == 33 || r == 107);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    Input in(data, size);
    for (int ops = 0; ops < 16 && !in.empty(); ++ops) {
        switch (in.u8() % 4) {
        case 0: amount_in_words(in); break;
        case 1: number_text(in); break;
        case 2: bar_code(in); break;
        case 3: ean_left(in); break;
        }
    }
    return 0;
}
