#pragma once
// The program's entry routine, called once by the platform start-up on the
// main thread with the four values of a GUI entry point. Its result is the
// process's exit status.

using HINSTANCE = void*;
using LPSTR = char*;

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
