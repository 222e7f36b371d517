/*
 * Makes the monlib and fxlib set-up calls with their own C signatures. Each kHostCalls entry is
 * built by UF_HOST_CALL from the function's declared type. Its invoke is Invoker<F>::invoke, which
 * checks the arity, converts each Value with the convert overload chosen by the C parameter's
 * type, calls through the symbol's address and wraps the return in a Value. find_host_call looks
 * up a name by exact match.
 */
#include "tools/ufhost/hostcalls.h"

#include <cmath>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "fxlib.h"
#include "monlib.h"
#include "tools/calls/signature.h"
#include "tools/ufhost/text.h"

namespace ufhost {

namespace {

// The 1-based argument number, the C type wanted and the kind actually given.
std::string wrong(std::size_t index, const char *wanted, const Value &v) {
    return cat("argument ", index, " must be ", wanted, ", not ", kind_name(v.kind));
}

// A Number gives its plain value, as written, not its engine value times 100; an Integer is
// widened to double.
bool convert(const Value &v, std::size_t index, double &out, std::string &error) {
    if (v.kind == Value::Kind::Number) {
        out = v.plain;
    } else if (v.kind == Value::Kind::Integer) {
        out = static_cast<double>(v.integer);
    } else {
        error = wrong(index, "a Number (C double)", v);
        return false;
    }
    return true;
}

// True and false pass as their integer values. 3.0 is accepted, but 3.5, 2^31 and NaN are refused;
// NaN fails both range comparisons.
bool convert(const Value &v, std::size_t index, int32_t &out, std::string &error) {
    double d = 0;
    if (v.kind == Value::Kind::Number) {
        d = v.plain;
    } else if (v.kind == Value::Kind::Integer || v.kind == Value::Kind::Boolean) {
        d = static_cast<double>(v.integer);
    } else {
        error = wrong(index, "a whole number, true or false (C int)", v);
        return false;
    }
    if (!(d >= INT32_MIN && d <= INT32_MAX) || std::trunc(d) != d) {
        error = cat("argument ", index, " must be a whole number within 32 bits (C int)");
        return false;
    }
    out = static_cast<int32_t>(d);
    return true;
}

// The pointer refers into the Value's own text, so it stays valid while args is unchanged, which
// covers the call made in run.
bool convert(const Value &v, std::size_t index, const char *&out, std::string &error) {
    if (v.kind != Value::Kind::Text) {
        error = wrong(index, "a String (C text)", v);
        return false;
    }
    out = v.text.c_str();
    return true;
}

// A null text returned by the library becomes an empty String.
Value to_value(const char *text) { return Value::of_text(text != nullptr ? text : ""); }
// Any integral return is widened to a 64-bit Integer Value.
template <class I>
requires std::is_integral_v<I> Value to_value(I i) { return Value::of_integer(static_cast<int64_t>(i)); }

/* Converts each argument to its C type, then calls. */
template <class F>
struct Invoker {
    using C = calls::CFunction<F>;

    static bool invoke(void *symbol, const std::vector<Value> &args, Value &result, std::string &error) {
        // The arity from the C type itself, so the count matches the header declaration.
        if (args.size() != C::arity) {
            error = cat("takes ", C::arity, " arguments, not ", args.size());
            return false;
        }
        return run(symbol, args, result, error, std::make_index_sequence<C::arity>{});
    }

    template <std::size_t... I>
    static bool run(void *symbol, const std::vector<Value> &args, Value &result, std::string &error,
                    std::index_sequence<I...>) {
        // The argument tuple is value-initialized. The && fold stops at the first argument that
        // does not convert, so the error names that argument, numbered I + 1.
        typename C::Arguments c{};
        if (!(convert(args[I], I + 1, std::get<I>(c), error) && ...)) return false;
        result = to_value(C::call(symbol, c, calls::NothingAround{}));
        return true;
    }
};

/* The signature is taken from the public header's declaration, so the host
   calls exactly what an integrator's program would. */
#define UF_HOST_CALL(lib, fn, sig) \
    HostCall { #fn, lib, calls::CFunction < decltype(&fn)> ::arity, sig, &Invoker < decltype(&fn)> ::invoke }

// Each entry's name comes from the function's identifier and its arity from its declared type; the
// signature text is used only for listings.
constexpr HostCall kHostCalls[] = {
    UF_HOST_CALL("monlib", InicializaMoedas,
                 "(NomeMBase text, MBaseUEM int, CmbMBase double, CasasMBase int, CasasIvaMBase int, "
                 "NomeMAlt text, MAltUEM int, CmbMAlt double, CasasMAlt int, CasasIvaMAlt int)"),
    UF_HOST_CALL("monlib", InicializaMoedasExt,
                 "(the 10 of InicializaMoedas, CasasPrecUnitMBase int, CasasPrecUnitMAlt int)"),
    UF_HOST_CALL("monlib", InicializaMoedasExt2, "(the 12 of InicializaMoedasExt, TextoValores text)"),
    UF_HOST_CALL("monlib", SetMoedaVisualizacao, "(MoedaVisualizacao int)"),
    UF_HOST_CALL("monlib", TrocaMoedaVisualizacao, "()"),
    UF_HOST_CALL("fxlib", InicializaDivisas,
                 "(NomeMBase text, CambioMBaseAct double, CasasMBase int, CasasMBase1 int, NomeMAlt text, "
                 "CambioMAltAct double, CasasMAlt int, CasasMAlt1 int, CasasPrecUnitMBase int, "
                 "CasasPrecUnitMAlt int, TextoExtra text, CambioMultiplica int)"),
    UF_HOST_CALL("fxlib", InicializaDivisasStk, "(MStkAlt int, CasasOutras int)"),
    UF_HOST_CALL("fxlib", SetCambioHistorico, "(CambioHistorico int)"),
    UF_HOST_CALL("fxlib", SetDivisaVisualizacao, "(DivisaVisualizacao int)"),
    UF_HOST_CALL("fxlib", TrocaDivisaVisualizacao, "()"),
};

#undef UF_HOST_CALL

}  // namespace

std::span<const HostCall> host_calls() { return kHostCalls; }

// A linear search by exact, case-sensitive name; nullptr when there is none.
const HostCall *find_host_call(std::string_view name) {
    for (const HostCall &c : kHostCalls)
        if (name == c.name) return &c;
    return nullptr;
}

}  // namespace ufhost
