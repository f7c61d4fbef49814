#pragma once
// One emulated machine: the owner of every object its configuration file
// creates, with the special children the rest of the system reaches directly.
#include <string>
#include <vector>

#include "core/ParentObject.h"

class Cpu;
class EmuWindow;

class Platform : public ParentObject {
public:
    Platform(const std::string& configFileName, const std::string& name);
    ~Platform() override;

    void addChild(EmuObject* child) override { children.push_back(child); }
    void init() override;
    void reset() override;
    virtual void draw();
    void showDebugger();

    Cpu* getCpu() const { return cpu; }
    EmuWindow* getWindow() const { return window; }

private:
    std::vector<EmuObject*> children;
    Cpu* cpu = nullptr;
    EmuWindow* window = nullptr;
};
