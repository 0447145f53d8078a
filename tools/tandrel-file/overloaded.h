#pragma once

namespace tandrel {

// One visitor for std::visit made of several lambdas, one per alternative.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};

} // namespace tandrel
