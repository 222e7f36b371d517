/* What an expression of the host's formula lines evaluates to. */
#ifndef UFHOST_VALUE_H
#define UFHOST_VALUE_H

#include <cstdint>
#include <string>

namespace ufhost {

struct Value {
    enum class Kind {
        None,     // a call that stored no result
        Number,   // an engine Number and the value it stands for
        Text,     // Windows-1252 bytes
        Boolean,  // 0 or 1
        Integer,  // a set-up call's integer result
    };
    Kind kind = Kind::None;
    double engine = 0;
    double plain = 0;
    std::string text;
    int64_t integer = 0;

    static Value number(double engine, double plain) {
        Value v;
        v.kind = Kind::Number, v.engine = engine, v.plain = plain;
        return v;
    }
    static Value of_text(std::string t) {
        Value v;
        v.kind = Kind::Text, v.text = std::move(t);
        return v;
    }
    static Value boolean(bool b) {
        Value v;
        v.kind = Kind::Boolean, v.integer = b ? 1 : 0;
        return v;
    }
    static Value of_integer(int64_t i) {
        Value v;
        v.kind = Kind::Integer, v.integer = i;
        return v;
    }
};

/* "a Number", "a String", ... for messages. */
inline const char *kind_name(Value::Kind k) {
    switch (k) {
    case Value::Kind::None: return "no value";
    case Value::Kind::Number: return "a Number";
    case Value::Kind::Text: return "a String";
    case Value::Kind::Boolean: return "a Boolean";
    case Value::Kind::Integer: return "an integer";
    }
    return "?";
}

}  // namespace ufhost

#endif
