#include "tools/calls/probes.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

namespace {

bool converte(const std::string &name) {
    for (const char *word : {"Converte", "Transf", "Selecciona"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

/* The roles of a plain export's arguments. */
std::vector<char> papeis(const Entry &e, bool fx) {
    std::vector<char> out;
    const bool especifica = std::string(e.windows_name).find("MEsp") != std::string::npos;
    const std::vector<In> &args = e.signature.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == In::F64) {
            out.push_back(out.empty() ? 'v' : 'c');
        } else if (fx) {
            out.push_back(especifica ? 'd' : 't');
        } else {
            out.push_back(especifica && i + 1 == args.size() ? 'd' : 'f');
        }
    }
    return out;
}

/* The roles of a table row's parameters. */
std::vector<char> papeis(const ufengine::Row &r, bool fx) {
    std::size_t numbers = 0;
    for (ufengine::Type t : r.parameters) numbers += t == ufengine::Type::Number;
    const bool especifica = r.name.find("MEsp") != std::string::npos;
    const bool inteiro = fx ? numbers >= 2 && r.name.find("Selecciona") == std::string::npos : numbers >= 3;
    std::vector<char> out;
    std::size_t seen = 0;
    for (ufengine::Type t : r.parameters) {
        if (t == ufengine::Type::Boolean) {
            out.push_back('f');
        } else if (seen++ == 0) {
            out.push_back('v');
        } else {
            out.push_back(inteiro && seen == numbers ? (especifica || !fx ? 'd' : 't') : 'c');
        }
    }
    return out;
}

}  // namespace

Conversoes::Conversoes(const Catalogue &c, const std::vector<ufengine::Row> &rows, bool fx) {
    for (const Entry &e : c.entries)
        if (converte(e.windows_name)) alvos_.push_back({plain(e.windows_name, {}), papeis(e, fx)});
    for (const ufengine::Row &r : rows)
        if (converte(r.name)) alvos_.push_back({report(r.name, {}), papeis(r, fx)});
}

void Conversoes::put(const Conversao &x, Script &s) const {
    for (const Alvo &a : alvos_) {
        Step step = a.step;
        std::size_t cambio = 0;
        for (char papel : a.papeis) {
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

namespace {

/* One library's probes, made on first use: a run compares one library. */
template <std::vector<Script> (*Make)(bool)>
const std::vector<Script> &kept(bool cautious) {
    static std::vector<Script> scripts[2];
    static bool made[2] = {false, false};
    if (!made[cautious]) scripts[cautious] = Make(cautious);
    made[cautious] = true;
    return scripts[cautious];
}

}  // namespace

const std::vector<Script> &probe_scripts(const Catalogue &c, bool cautious) {
    if (&c == &sumlib_catalogue()) return kept<sumlib_probes>(cautious);
    if (&c == &monlib_catalogue()) return kept<monlib_probes>(cautious);
    return kept<fxlib_probes>(cautious);
}

}  // namespace calls
