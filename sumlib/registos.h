/*
 * The store of totals records, and the way from a totals handle to its
 * record for the three edges (plain exports, report functions, proxies).
 *
 * A handle is a positive 32-bit integer whose low 16 bits are never 0, so
 * it survives the report engine's round trip (times 100 as a double,
 * divided back, truncated) and a release answer cut to 16 bits never reads
 * as 0.  A record lives until it is released, or until the host unloads the
 * library: the store never frees one at exit, and holds as many as memory
 * does.
 * A handle released, or never issued, reaches no record: it acts as 0.
 */
#ifndef SUMLIB_REGISTOS_H
#define SUMLIB_REGISTOS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>

#include "sumlib/totais.h"

namespace sumlib::registos {

/* A new record, every field 0 and no bracket; 0 when none can be had. */
int32_t aloca();
/* The live record of a handle; null for 0, a released or an unknown handle.
   Takes no lock. */
Totais *procura(int32_t handle);
/* Frees the record and its brackets; false, freeing nothing, when the
   handle names no live record. */
bool liberta(int32_t handle);
/* Frees every live record with its brackets, and the tables: the store as
   at load.  For an unload by the host only. */
void liberta_tudo();

/* What tests look at: live records, the size of the handle table, the next
   handle to be tried; and a way to move that on, to reach the wrap of the
   handle range without two billion allocations. */
std::size_t vivos();
std::size_t capacidade();
uint32_t proximo();
void salta_para(uint32_t handle);

}  // namespace sumlib::registos

namespace sumlib {

constexpr double kSemValor = -1.0;

/* A value of the record (a field, or a function of it and of the
   arguments after the handle), or -1 when the handle reaches no record or
   the function has no value. */
template <auto Valor>
inline constexpr auto ler = [](int32_t handle, auto... args) -> double {
    const Totais *t = registos::procura(handle);
    if (t == nullptr) return kSemValor;
    using R = std::invoke_result_t<decltype(Valor), const Totais &, decltype(args)...>;
    if constexpr (std::is_same_v<R, std::optional<double>>) {
        return std::invoke(Valor, *t, args...).value_or(kSemValor);
    } else {
        return std::invoke(Valor, *t, args...);
    }
};

/* A value of bracket n (1 for the head), or -1 when there is none. */
template <int N, auto Valor>
inline constexpr auto ler_escalao = [](int32_t handle) -> double {
    const Totais *t = registos::procura(handle);
    const EscalaoIva *e = t != nullptr ? t->ListaTaxas.escalao(N) : nullptr;
    return e != nullptr ? std::invoke(Valor, *e) : kSemValor;
};

/* Runs a change on the live record of a handle, with the arguments after
   the handle; does nothing without one.  The arguments are passed on by
   reference: a line copied here would be read back with wide loads from
   the narrower stores that wrote it, each waiting on them. */
template <auto Mudanca>
inline constexpr auto altera = [](int32_t handle, const auto &...args) {
    if (Totais *t = registos::procura(handle)) Mudanca(*t, args...);
};

/* The platform free's answer: 0 when freed (and for handle 0); the handle
   itself when it names no live record, which is left alone. */
inline int32_t liberta_totais(int32_t handle) {
    if (handle == 0 || registos::liberta(handle)) return 0;
    return handle;
}

}  // namespace sumlib

#endif
