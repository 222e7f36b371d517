#include "tools/calls/probes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <utility>
#include <string>

#include "tools/calls/inputs.h"

namespace calls {
namespace {

/* The powers of ten the rounding routine scales by: each the exact power
   rounded once, as a literal is. */
double power_of_ten(int d) {
    static constexpr double kPowers[] = {1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5,
                                         1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,  1e3,  1e4,  1e5,  1e6,
                                         1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13, 1e14, 1e15};
    return d < -15 || d > 15 ? std::pow(10.0, d) : kPowers[d + 15];
}

/* Whether x, scaled to d decimals and with the integral part k, has
   reached the turn: the next integer, or (tolerance > 0) a fraction above
   the tolerance. */
bool reached(double x, int d, double k, double tolerance) {
    const double v = power_of_ten(d) * x + 0.5;
    const double f = std::floor(v);
    return f > k || (tolerance > 0 && v - f > tolerance);
}

/* The first double at which that turn is reached, found from its
   approximation one unit of the last place at a time. */
double turn(int d, double k, double tolerance) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double x = (k + 0.5 - (tolerance > 0 ? 1.0 - tolerance : 0.0)) * power_of_ten(-d);
    for (int i = 0; i < 1000 && reached(x, d, k, tolerance); ++i) x = std::nextafter(x, -kInf);
    for (int i = 0; i < 1000 && !reached(x, d, k, tolerance); ++i) x = std::nextafter(x, kInf);
    return x;
}

}  // namespace

std::vector<double> rounding_edges(int d) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // The half-way point, then the tolerances of rounding variants B and A.
    static constexpr double kTolerances[] = {0.0, 0.999, 0.99999};
    static constexpr double kIntegral[] = {0, 1, 2, 12, 123, 99999};
    std::vector<double> out;
    for (double k : kIntegral) {
        for (double t : kTolerances) {
            const double at = turn(d, k, t);
            for (double x : {std::nextafter(at, -kInf), at, std::nextafter(at, kInf)}) {
                out.push_back(x);
                out.push_back(-x);
            }
        }
    }
    return out;
}

Conversoes::Conversoes(const Catalogue &c) {
    for (const Roles &r : c.conversions)
        alvos_.push_back({c.find(r.name) != nullptr ? plain(r.name, {}) : report(r.name, {}), r.roles});
}

void Conversoes::put(const Conversao &x, Script &s) const { put(x, "", s); }

void Conversoes::put(const Conversao &x, const char *part, Script &s) const {
    for (const Alvo &a : alvos_) {
        if (a.step.name.find(part) == std::string::npos) continue;
        Step step = a.step;
        std::size_t cambio = 0;
        for (const char *p = a.papeis; *p != '\0'; ++p) {
            const char papel = *p;
            const double numero = papel == 'v'   ? x.valor
                                  : papel == 'c' ? x.cambios[std::min<std::size_t>(cambio++, 2)]
                                  : papel == 'f' ? x.flag
                                  : papel == 'd' ? x.casas
                                                 : x.tipo;
            const bool inteiro = papel == 'f' || papel == 'd' || papel == 't';
            if (step.report)
                step.engine.push_back(papel == 'f' ? Bn(static_cast<int16_t>(x.flag)) : Vn(numero));
            else
                step.args.push_back(inteiro ? I(static_cast<int32_t>(numero)) : D(numero));
        }
        s.push_back(std::move(step));
    }
}

void le_definicoes(const Catalogue &c, const std::vector<ufengine::Row> &rows, const char *before, Script &s) {
    for (const char *n : c.decimals) s.push_back(plain(n, {}));
    for (const char *n : c.names) s.push_back(plain(n, {Buffer(80, before)}));
    for (const ufengine::Row &r : rows)
        if (r.parameters.empty()) s.push_back(report(r.name, {}));
}

/* ---- the frame's probes ---- */

namespace {

/* A value for each parameter of a row: the first Number 0 (an amount, or
   the handle of no record, which every copy reads alike), the later ones
   the engine Number `number`, a text of digits (an EAN-13 code, or a
   name), a flag. */
std::vector<EngineArg> argumentos(const ufengine::Row &r, double number) {
    std::vector<EngineArg> out;
    bool first = true;
    for (ufengine::Type t : r.parameters) {
        if (t == ufengine::Type::Boolean) {
            out.push_back(Bn(1));
        } else if (t == ufengine::Type::String) {
            out.push_back(Sn("5901234123457"));
        } else {
            out.push_back({ufengine::N(first ? 0.0 : number), -1});
            first = false;
        }
    }
    return out;
}

void entradas(const Catalogue &, Script &s) {
    for (const char *n : {"UFInitialize", "UFGetVersion", "UFTerminate"}) s.push_back(plain(n, {}));
    for (const char *n : {"UFStartJob", "UFEndJob"}) s.push_back(plain(n, {I(1)}));
}

void tabelas(const Catalogue &, Script &s) {
    for (const char *n : {"UFGetFunctionDefStrings", "UFGetFunctionTemplates", "UFGetFunctionExamples"})
        s.push_back(plain(n, {}));
}

void erro_zero(const Catalogue &, Script &s) {
    Value r = Record(4);
    r.text = std::string("\xFF\xFF\0\0", 4);
    s.push_back(plain("UFErrorRecovery", {r, I(0)}));
}

/* Each parameter missing in turn (the list cut short before it). */
void parametro_em_falta(const Catalogue &c, Script &s) {
    for (const ufengine::Row &r : c.rows()) {
        const std::vector<EngineArg> todos = argumentos(r, 200);
        for (std::size_t n = 0; n < todos.size(); ++n)
            s.push_back(report(r.name, std::vector<EngineArg>(todos.begin(), todos.begin() + n)));
    }
}

void parametro_a_mais(const Catalogue &c, Script &s) {
    for (const ufengine::Row &r : c.rows()) {
        std::vector<EngineArg> a = argumentos(r, 200);
        a.push_back(Vn(7));
        s.push_back(report(r.name, a));
    }
}

/* The Numbers 250, -250 and 99 in every parameter: integers 2, -2, 0. */
void inteiros_truncados(const Catalogue &c, Script &s) {
    for (double n : {250.0, -250.0, 99.0})
        for (const ufengine::Row &r : c.rows()) s.push_back(report(r.name, argumentos(r, n)));
}

}  // namespace

std::vector<Probe> frame_probes() {
    return {
        {"UFGetVersion, UFInitialize, UFTerminate and the job hooks", entradas},
        {"the function-definition, template and example tables", tabelas},
        {"UFErrorRecovery with error index 0", erro_zero},
        {"every table row short of each parameter in turn", parametro_em_falta},
        {"every table row with one parameter more than it names", parametro_a_mais},
        {"every table row with the Numbers 250, -250 and 99 (integers 2, -2 and 0)", inteiros_truncados},
    };
}

namespace {

void put(const Catalogue &c, const Probe &p, bool cautious, std::vector<ProbeScript> &out) {
    if (cautious && !p.cautious) return;
    std::vector<Script> scripts;
    if (p.one != nullptr) p.one(c, scripts.emplace_back());
    if (p.many != nullptr) p.many(scripts, cautious);
    for (Script &s : scripts) out.push_back({p.name, std::move(s), p.many != nullptr});
}

std::vector<ProbeScript> make(const Catalogue &c, bool cautious) {
    std::vector<ProbeScript> out;
    for (const Probe &p : c.probes()) {
        if (!p.frame) {
            put(c, p, cautious, out);
            continue;
        }
        for (const Probe &f : frame_probes()) put(c, f, cautious, out);
    }
    return out;
}

}  // namespace

const std::vector<ProbeScript> &probe_scripts(const Catalogue &c, bool cautious, bool sweeps) {
    // A run compares one library: its probes are made once, on first use.
    static std::map<std::tuple<const Catalogue *, bool, bool>, std::vector<ProbeScript>> made;
    const auto key = std::make_tuple(&c, cautious, sweeps);
    auto at = made.find(key);
    if (at == made.end()) {
        std::vector<ProbeScript> all = make(c, cautious);
        if (!sweeps) std::erase_if(all, [](const ProbeScript &p) { return p.sweep; });
        at = made.emplace(key, std::move(all)).first;
    }
    return at->second;
}

}  // namespace calls
