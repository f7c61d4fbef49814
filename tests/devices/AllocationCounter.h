#pragma once
// Every allocation of the devices test program goes through the counting
// operator new of Crt8275AllocationTest.cpp (one replacement per program):
// a test that must show a hot path allocates nothing compares this count
// before and after.
long allocationCount();
