#pragma once

// A view that can shake itself to say "no".
class Shakable {
public:
    virtual ~Shakable() = default;
    virtual void shake() = 0;
};
