<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="odd" type="scene_resource">
		<object name="a" local="1 0 0 0 nan 0 0 0 1 1e39 -1e39" color="2 -1" enable="TRUE" visible="0" shader="7">
			<add_motion name="fade" target="a" first="5" last="-1" length="inf" loop="1"/>
			<animation name="spin" speed="nan"/>
			<button name="b" model="Menu_Button" motion="GROW" text_id="x">
				<no_such_type name="c"/>
				<object name="a/b"/>
				<object/>
			</button>
		</object>
	</resource>
	<resource name="second" type="scene_resource">
		<object name="d">
			<object name="e"
