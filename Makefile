# The two commands of the README: `make run` and `make test`. PRESET picks one of
# CMakePresets.json (default: g++, optimised, into ./build; `ci` adds -Werror).
PRESET ?= default
BUILD_DIR ?= $(shell case "$(PRESET)" in default|ci) echo build;; *) echo build-$(PRESET);; esac)
JOBS ?= $(shell nproc)
BATTLE ?=

.PHONY: run test build deps bench clean

deps:
	@./scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./$(BUILD_DIR)/app/clawbrook $(if $(BATTLE),--battle $(BATTLE)) $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	./$(BUILD_DIR)/bench/clawbrook-bench

clean:
	rm -rf build build-*
