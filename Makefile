# The two commands of the project:
#   make run   install what is missing, build, set up the embedded database on first run, start
#   make test  install what is missing, build, run every test on SQLite and PostgreSQL
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
DATA ?= $(CURDIR)/data
ADMIN ?= admin

.PHONY: all deps build program run test bench clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only the program and the set-up command. The build's output goes to build.log (shown when it
# fails); the terminal shows its progress and, at the end, how long it took.
program: deps
	@mkdir -p $(BUILD)
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >$(BUILD)/configure.log 2>&1 \
	  || { cat $(BUILD)/configure.log; exit 1; }
	@echo "Building the program with $(JOBS) jobs (output in $(BUILD)/build.log)..."
	@set -o pipefail; start=$$(date +%s); \
	  cmake --build $(BUILD) -j $(JOBS) --target ordermgmt ordermgmt-setup 2>&1 | scripts/build-progress $(BUILD)/build.log \
	  || { tail -n 60 $(BUILD)/build.log; echo "The build failed; the whole output is in $(BUILD)/build.log."; exit 1; }; \
	  took=$$(( $$(date +%s) - start )); \
	  echo "The program is built (in $$((took / 60)) min $$((took % 60)) s)."

# config.txt lives beside the program, in the build folder; the database in data/.
run: program
	@if [ ! -f $(BUILD)/config.txt ]; then \
	  echo; \
	  echo "First run: creating the database $(DATA)/orders.db and the administrator '$(ADMIN)'."; \
	  $(BUILD)/ordermgmt-setup --database "Driver=SQLite;Database=$(DATA)/orders.db" \
	    --admin $(ADMIN) --config $(BUILD) --data-folder $(DATA)/ || exit 1; \
	fi
	@$(BUILD)/ordermgmt

test: build
	@scripts/run-tests $(BUILD) $(JOBS)

bench: build
	@scripts/run-bench $(BUILD)

clean:
	rm -rf $(BUILD)
