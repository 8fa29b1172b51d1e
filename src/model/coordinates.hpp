#pragma once
// Document lines, screen rows and screen columns, each a type of its own so
// that one cannot be passed where another is meant. Each reads as its number
// wherever arithmetic is done with it; making one from a number is explicit.
namespace okupad {

template <typename Tag>
class Coordinate {
public:
    constexpr Coordinate() = default;
    constexpr explicit Coordinate(int number) : number_(number) {}
    constexpr operator int() const { return number_; }  // NOLINT(google-explicit-constructor): read as a number

private:
    int number_ = 0;
};

using Line = Coordinate<struct LineTag>;  // a document line, counted from 1 (0: before the first)
using Row = Coordinate<struct RowTag>;    // a screen row, counted from 1
using Col = Coordinate<struct ColTag>;    // a screen column, counted from 1

}  // namespace okupad
