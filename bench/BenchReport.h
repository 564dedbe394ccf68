#pragma once

// Reads the JSON output of two benchmark runs (the first with every benchmark, the
// second under Xvfb with the full-count ones), prints the figures and the ratios against
// the targets. Returns 0 when every target is met, 1 when one is not, 2 on unreadable
// input.
int printBenchReport(const char *runJson, const char *xvfbJson);
