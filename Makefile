# The two commands of the project:
#   make run   install what is missing, build, set up the embedded database on first run, start
#   make test  install what is missing, build, run every test on SQLite and PostgreSQL
BUILD ?= build
JOBS ?= $(shell nproc)
DATA ?= $(CURDIR)/data
ADMIN ?= admin

.PHONY: all deps build run test bench clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# config.txt lives beside the program, in the build folder; the database in data/.
run: build
	@if [ ! -f $(BUILD)/config.txt ]; then \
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
