/*
 * From a totals handle to the record, for the three edges (plain exports,
 * report functions, proxy functions).  A handle that reaches no live record
 * (0, released, never issued) reads as -1 and changes nothing.
 */
#ifndef SUMLIB_TOTAIS_ACESSO_H
#define SUMLIB_TOTAIS_ACESSO_H

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>

#include "sumlib/store.h"
#include "sumlib/totais.h"

namespace sumlib {

constexpr double kSemValor = -1.0;

template <class T>
double ou_sem_valor(const T &v) {
    if constexpr (std::is_same_v<T, std::optional<double>>) {
        return v.value_or(kSemValor);
    } else {
        return v;
    }
}

/* A value of the record (a field or a function of it), or -1. */
template <class F>
double ler(int32_t handle, F &&valor) {
    const Totais *t = store::procura(handle);
    return t != nullptr ? ou_sem_valor(std::invoke(valor, *t)) : kSemValor;
}

/* A value of bracket n (1 for the head), or -1 when there is none. */
template <class F>
double ler_escalao(int32_t handle, int n, F &&valor) {
    const Totais *t = store::procura(handle);
    const EscalaoIva *e = t != nullptr ? t->ListaTaxas.escalao(n) : nullptr;
    return e != nullptr ? std::invoke(valor, *e) : kSemValor;
}

/* Runs the change on the live record; does nothing without one. */
template <class F>
void altera(int32_t handle, F &&mudanca) {
    if (Totais *t = store::procura(handle)) mudanca(*t);
}

/* The platform free's answer: 0 when freed (and for handle 0); the handle
   itself when it names no live record, which is left alone. */
inline int32_t liberta_totais(int32_t handle) {
    if (handle == 0 || store::liberta(handle)) return 0;
    return handle;
}

}  // namespace sumlib

#endif
