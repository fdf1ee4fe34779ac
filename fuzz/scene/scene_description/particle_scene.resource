<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="particle_scene" type="scene_resource">
		<object name="effects">
			<geometry name="chest" model="box" local="1 0 0 0 1 0 0 0 1 200 150 0">
				<psystem name="glitter" particles="burst" mode="parent"/>
			</geometry>
			<psystem name="burst" model="burst" local="1 0 0 0 1 0 0 0 1 100 100 0"/>
			<emitter name="sparkle" emitter="sparkle" local="1 0 0 0 1 0 0 0 1 300 100 0"/>
		</object>
	</resource>
</resources>
