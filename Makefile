# The front door. Every target installs what is missing, configures and builds first.
JOBS ?= $(shell nproc)
# Paths inside the tree are hashed relative to it, so every checkout shares one compiler cache.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
GAME := build/release/apps/game/burrowbrawl
SERVER := build/release/apps/roomserver/burrowbrawl-server

.PHONY: all play test bench server demo fuzz deps release debug clean help assets

all: release

help:
	@echo "make play    build the release game and start it in a window"
	@echo "make test    build with AddressSanitizer and UBSan and run every test with ctest"
	@echo "make bench   build the release benchmarks and run them"
	@echo "make server  start a standalone room server on UDP port 27500"
	@echo "make demo    a headless scripted run of the sandbox (a bot match once bots exist)"
	@echo "make fuzz    build the libFuzzer targets with clang"
	@echo "make assets  redraw the sprites and resynthesise the sounds (the results are committed)"

deps:
	@scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

play: release
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found. Run 'xvfb-run make play' for a virtual one, or 'make demo' for a headless bot match."; \
	  exit 1; \
	fi
	$(GAME)

test: debug
	@cd build/debug && ctest -j $(JOBS) --output-on-failure --timeout 300

bench: release
	@scripts/run-benchmarks build/release/bench

server: release
	$(SERVER) --port 27500

# Until bots exist, the demo is the sandbox's scripted run (walk, fly, dig a tunnel, shoot), saved as a picture.
demo: release
	$(GAME) --fast --headless --scene SandboxDemo --frames 345 --screenshot build/demo.png
	@echo "demo: the last frame is in build/demo.png"

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

assets: deps
	@tools/art/build
	@tools/sound/build

clean:
	rm -rf build
