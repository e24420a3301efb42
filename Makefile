# The README's commands. Each one installs what is missing, configures and builds first.
#   make play          build and start the game in a window
#   make test          build with the sanitizers and run every test
#   make test-release  build optimised with the tests and run them
#   make test-tsan     build everything with clang++ and ThreadSanitizer, run the threaded tests
#   make demo          headless scripted run that writes screenshots to out/
#   make contact-sheet every pose with each pose item and arm garment, tiled into out/contact-sheet/
#   make sheets        every item, pose and colour on the girl, tiled into a few sheets in out/sheets/
#   make bench         build optimised and run the benchmarks
#   make soak          the monkey: 100,000 random actions on three seeds under the sanitizers
#   make install       build optimised and install under PREFIX (default /usr/local; DESTDIR works)
#   make package       build optimised and make the .deb in build/release/
#   make format        format the C++ files that differ from .clang-format
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

PREFIX ?= /usr/local

.PHONY: deps release debug play test test-release test-tsan format demo contact-sheet sheets bench soak install package clean

deps:
	@./scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

play: release
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make play: no display here (DISPLAY is not set); run 'make demo' for a headless run that writes screenshots to out/"; \
	  exit 1; fi
	@./build/release/dressup

test: debug
	@ctest --preset debug -j $(JOBS) --timeout 300

test-release: deps
	@cmake --preset release-tests >/dev/null
	@cmake --build --preset release-tests -j $(JOBS)
	@ctest --preset release-tests -j $(JOBS) --timeout 300

# clang++ builds every target (a second compiler's warnings, as errors) with ThreadSanitizer, and
# runs the tests labelled "threads" under it.
test-tsan:
	@./scripts/install-deps --clang
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS) --timeout 600

format: deps
	@./scripts/check-format --fix

demo: release
	@mkdir -p out
	@rm -rf out/demo-data
	@./build/release/dressup --headless --scene Stage --data out/demo-data --script tests/e2e/demo.script
	@echo "demo: screenshots are in out/"

contact-sheet: release
	@./scripts/contact-sheet build/release

sheets: release
	@./scripts/sheets build/release

bench: release
	@./build/release/dressup_bench --benchmark_min_time=0.5
	@./scripts/time-runtime-formatter

# The sanitizers with light optimisation: a 100,000-action seed takes about 40 minutes, not hours.
soak: deps
	@cmake --preset soak >/dev/null
	@cmake --build --preset soak -j $(JOBS)
	@./scripts/soak --binary build/soak/dressup --actions 100000 --seeds "1 2 3"

install: release
	@DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

package: release
	@cd build/release && cpack -G DEB

clean:
	@rm -rf build out
