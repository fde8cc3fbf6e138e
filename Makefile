# The front door. Every target installs what is missing, configures and builds first.
JOBS ?= $(shell nproc)
# Paths inside the tree are hashed relative to it, so every checkout shares one compiler cache.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
GAME := build/release/apps/game/burrowbrawl
SERVER := build/release/apps/roomserver/burrowbrawl-server

.PHONY: all play test bench server fleet demo fuzz deps release debug clean help assets format-check tidy graph

all: release

help:
	@echo "make play    build the release game and start it in a window"
	@echo "make test    build with AddressSanitizer and UBSan and run every test with ctest"
	@echo "make bench   build the release benchmarks and run them"
	@echo "make server  start a standalone room server on UDP port 27500"
	@echo "make fleet   start redis-server and one room server per core sharing it (ports 27500 up)"
	@echo "make demo    a bot match on the short test map (headless, with its last frame, without a display)"
	@echo "make fuzz    build the libFuzzer targets with clang"
	@echo "make assets  redraw the sprites and resynthesise the sounds (the results are committed)"
	@echo "make format-check  clang-format on the lines changed against main (or FILES=...)"
	@echo "make tidy    clang-tidy on the files changed against main (or FILES=...)"
	@echo "make graph   the release build's target graph as Graphviz files in build/release/graph/"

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

fleet: release
	scripts/fleet $(FLEET_SERVERS)

# A bot match on the short test map: the bot brain plays the local hero too. In a window when there is a
# display, else headless and fast with the last frame saved. Its own data folder keeps the player's profile
# out of it.
demo: release
	@rm -rf build/demo-data && mkdir -p build/demo-data
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  BURROW_DATA_DIR=build/demo-data $(GAME) --autoplay --quick-match --map QuickRoyale; \
	else \
	  BURROW_DATA_DIR=build/demo-data $(GAME) --fast --headless --autoplay --quick-match --map QuickRoyale \
	    --screenshot build/demo.png && echo "demo: the last frame is in build/demo.png"; \
	fi

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

assets: deps
	@tools/art/build
	@tools/sound/build

# Both look at what changed against main, or at FILES="a.cpp b.h" when given; neither rewrites a file.
format-check: deps
	@scripts/style-check format $(FILES)

tidy: debug
	@scripts/style-check tidy $(FILES)

graph: deps
	@cmake --preset release --graphviz=build/release/graph/targets.dot >/dev/null
	@echo "graph: build/release/graph/targets.dot (one file per target beside it: targets.dot.burrowbrawl-server)"

clean:
	rm -rf build
